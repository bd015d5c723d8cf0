#pragma once

#include <QWidget>

class QLabel;
class QMenu;

namespace lorvan::tray {

// The tray menu's commands as a small window, for desktops without a notification area (or whenever
// the companion is started a second time): one button per command, in the menu's order, each
// triggering the menu's own action.
class TrayCommandWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrayCommandWindow(QMenu *menu, QWidget *parent = nullptr);
    ~TrayCommandWindow() override;

    // Brings the window up on top of the others, where the user just started the companion.
    void present(bool trayAvailable);

    static QString noTrayText();

private:
    QLabel *m_noTray;
};

} // namespace lorvan::tray
