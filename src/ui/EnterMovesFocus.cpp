/*
 * An application-wide event filter owned by the window: it swallows the presses and releases of
 * Return and Enter aimed at a widget of that window and, on each press, moves the focus to the
 * next control in tab order. Keys aimed at other windows, popups among them, pass through
 * untouched.
 */
#include "ui/EnterMovesFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace lorvan::ui {

EnterMovesFocus::EnterMovesFocus(QWidget *window) : QObject(window), m_window(window)
{
    // The application sees the key before the control that has the focus.
    qApp->installEventFilter(this);
}

EnterMovesFocus::~EnterMovesFocus()
{
    // qApp may already be gone when the window is destroyed late.
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget *EnterMovesFocus::nextControl(QWidget *from)
{
    if (!from)
        return nullptr;
    QWidget *window = from->window();
    // The focus chain is circular, so after the last control the walk wraps round, and it stops on
    // coming back to from.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // A widget that hands its focus to a proxy is reached through the proxy itself.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)
            && !w->focusProxy())
            return w;
    }
    return nullptr;
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !watched->isWidgetType() || !m_window)
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != m_window)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // The focus widget is preferred; the widget the key was sent to is used only when the
        // focus is elsewhere.
        QWidget *from = QApplication::focusWidget() && QApplication::focusWidget()->window() == m_window
                            ? QApplication::focusWidget()
                            : target;
        if (QWidget *next = nextControl(from))
            next->setFocus(Qt::TabFocusReason);
    }
    // Releases are swallowed too, so the control sees neither half of the keystroke.
    return true;
}

} // namespace lorvan::ui
