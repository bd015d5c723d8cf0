/*
 * Builds a stand-alone window from the tray menu's actions: a no-tray notice on top, then one
 * button per action in the menu's order, with spacing in place of separators. present() shows or
 * hides the notice to suit the desktop and brings the window forward.
 */
#include "tray/TrayCommandWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorvan::tray {

TrayCommandWindow::TrayCommandWindow(QMenu *menu, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TrayCommandWindow"));
    setWindowTitle(QStringLiteral("Lorvan Tray"));
    // Closing this window does not count towards ending the application, whatever the
    // application's quit setting is.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *layout = new QVBoxLayout(this);
    m_noTray = new QLabel(noTrayText(), this);
    m_noTray->setObjectName(QStringLiteral("NoTrayLabel"));
    m_noTray->setWordWrap(true);
    layout->addWidget(m_noTray);
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            layout->addSpacing(6);
            continue;
        }
        auto *button = new QPushButton(action->text(), this);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setAutoDefault(false);
        // The window makes way first: "Programdan Çık" asks its question on its own.
        connect(button, &QPushButton::clicked, action, [this, action] {
            // The action is the connection's context, so the button stops acting once the action
            // is destroyed.
            hide();
            action->trigger();
        });
        layout->addWidget(button);
    }
    setFixedWidth(280);
}

TrayCommandWindow::~TrayCommandWindow() = default;

QString TrayCommandWindow::noTrayText()
{
    return QStringLiteral("Bu masaüstünde bildirim alanı (sistem tepsisi) yok; Lorvan Tray simgesi görünmüyor. "
                          "Hatırlatmalar ve notlar yine de çalışır. Bu pencereye Lorvan Tray'i yeniden "
                          "başlatarak ulaşabilirsiniz.");
}

void TrayCommandWindow::present(bool trayAvailable)
{
    m_noTray->setVisible(!trayAvailable);
    // Resized after the notice is toggled, so the height fits with or without it.
    adjustSize();
    show();
    raise();
    activateWindow();
}

} // namespace lorvan::tray
