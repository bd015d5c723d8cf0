#pragma once

#include "core/settings/Placement.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace lorvan::ui {

// Keeps a window where the user left it: restores its section of Formlar.ini when the window is shown
// and writes it back when the window is closed (Visible "0") or when the program ends with the window
// still open (Visible "1"). At most one write per showing; a window never shown writes nothing.
//
//     new ui::WindowPlacement(this, iniPath, QStringLiteral("Kişi Kartı"), /*sizeable*/ true);
//
// The object is a child of the window and goes with it.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    WindowPlacement(QWidget *window, const QString &iniPath, const QString &section, bool sizeable);
    ~WindowPlacement() override;

    QString iniPath() const { return m_iniPath; }
    QString section() const { return m_section; }

    // Connected to QCoreApplication::aboutToQuit: writes an open window with Visible "1".
    void programEnding();

    // The window as it would be written now.
    settings::Placement capture() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();
    void write(settings::Placement placement, bool visible);
    void rememberNormalRect();

    QPointer<QWidget> m_window;
    QString m_iniPath;
    QString m_section;
    bool m_sizeable;
    bool m_shown = false;
    bool m_savedThisShowing = false;
    bool m_closeRequested = false;
    bool m_restorePending = true; // the file holds something this window has not taken over yet
    // The normal (not minimised or maximised) frame position and client size, kept while it is
    // known: a minimised or maximised window no longer tells it reliably on every platform.
    std::optional<QRect> m_normalRect;
    // The last state seen while the window was alive, written if it goes away without a close.
    std::optional<settings::Placement> m_snapshot;
};

} // namespace lorvan::ui
