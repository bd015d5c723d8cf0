#include "ui/WindowPlacement.h"

#include "core/settings/PlacementStore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace lorvan::ui {

using settings::Placement;
using settings::PlacementStore;

namespace {

int currentPixelsPerInch(const QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

// A rectangle nobody could reach (a screen that has gone) is not restored.
bool onSomeScreen(const QRect &r)
{
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return true;
    for (const QScreen *s : screens)
        if (s->availableVirtualGeometry().intersects(r))
            return true;
    return false;
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *window, const QString &iniPath, const QString &section, bool sizeable)
    : QObject(window), m_window(window), m_iniPath(iniPath), m_section(section), m_sizeable(sizeable)
{
    setObjectName(QStringLiteral("windowPlacement"));
    if (window) {
        window->installEventFilter(this);
        if (window->isVisible()) { // attached late: this showing is already under way
            m_shown = true;
            rememberNormalRect();
        }
    }
    // accept()/reject() hide a dialog without a close event; finished() follows the hide.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        connect(dialog, &QDialog::finished, this, [this] {
            if (m_shown && !m_savedThisShowing && m_snapshot && !m_window->isVisible())
                write(*m_snapshot, false);
        });
    }
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &WindowPlacement::programEnding);
}

WindowPlacement::~WindowPlacement()
{
    // The window is being destroyed (or we with it) while it was never closed.
    if (m_shown && !m_savedThisShowing && m_snapshot)
        write(*m_snapshot, true);
}

void WindowPlacement::programEnding()
{
    if (!m_shown || m_savedThisShowing)
        return;
    if (m_window && m_window->isVisible())
        m_snapshot = capture();
    if (m_snapshot)
        write(*m_snapshot, true);
}

void WindowPlacement::rememberNormalRect()
{
    if (!m_window)
        return;
    const Qt::WindowStates s = m_window->windowState();
    if (s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    m_normalRect = QRect(m_window->pos(), m_window->size());
}

Placement WindowPlacement::capture() const
{
    Placement p;
    if (!m_window)
        return p;
    const Qt::WindowStates s = m_window->windowState();
    if (s & Qt::WindowMinimized)
        p.state = Placement::State::Minimised;
    else if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        p.state = Placement::State::Maximised;
    else
        p.state = Placement::State::Normal;
    // Minimised from maximised: comes back maximised.
    p.flags = (s & Qt::WindowMinimized) && (s & Qt::WindowMaximized) ? 2 : 0;
    p.pixelsPerInch = currentPixelsPerInch(m_window);
    p.minPosition = QPoint(-1, -1);
    p.maxPosition = QPoint(-1, -1);

    QRect normal;
    if (p.state == Placement::State::Normal)
        normal = QRect(m_window->pos(), m_window->size());
    else if (m_normalRect)
        normal = *m_normalRect;
    else
        normal = m_window->normalGeometry().isValid() ? m_window->normalGeometry()
                                                      : QRect(m_window->pos(), m_window->size());
    // The frame's position and the client's size: restoring moves the frame and sizes the client,
    // so the window never grows by its frame from one session to the next.
    p.left = normal.x();
    p.top = normal.y();
    p.right = normal.x() + normal.width();
    p.bottom = normal.y() + normal.height();
    return p;
}

void WindowPlacement::write(Placement placement, bool visible)
{
    m_savedThisShowing = true;
    m_restorePending = true;
    placement.visible = visible;
    // Nothing to tell the user here: a window that cannot keep its place still works.
    (void)PlacementStore::save(m_iniPath, m_section, placement);
}

void WindowPlacement::restore()
{
    QWidget *w = m_window;
    PlacementStore::Current current;
    current.flags = 0;
    current.pixelsPerInch = currentPixelsPerInch(w);
    current.left = w->x();
    current.top = w->y();
    current.right = w->x() + w->width();
    current.bottom = w->y() + w->height();
    current.sizeable = m_sizeable;
    const PlacementStore::Restore r = PlacementStore::load(m_iniPath, m_section, current);

    if (r.applyRect) {
        const QSize minimum = w->minimumSize().expandedTo(QSize(1, 1));
        const QSize size = QSize(r.right - r.left, r.bottom - r.top).expandedTo(minimum).boundedTo(w->maximumSize());
        const QRect target(QPoint(r.left, r.top), m_sizeable ? size : w->size());
        // Values the section did not give come back as the current ones: leave those alone, since
        // before the first show the position may still be counted without the frame.
        if (onSomeScreen(target)) {
            if (target.topLeft() != QPoint(current.left, current.top))
                w->move(target.topLeft());
            if (m_sizeable && target.size() != w->size())
                w->resize(target.size());
        }
    }
    rememberNormalRect();

    Qt::WindowStates state = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    switch (r.state) {
    case Placement::State::AsDesigned:
        return;
    case Placement::State::Normal:
        break;
    case Placement::State::Minimised:
        state |= Qt::WindowMinimized;
        break;
    case Placement::State::Maximised:
        state |= Qt::WindowMaximized;
        break;
    }
    if (state != w->windowState())
        w->setWindowState(state);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous()) {
            m_shown = true;
            m_savedThisShowing = false;
            m_closeRequested = false;
            // Shown again after a plain hide(): Qt kept the place, the file has nothing newer.
            if (m_restorePending)
                restore();
            m_restorePending = false;
            m_snapshot = capture();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_shown && m_window->isVisible()) {
            rememberNormalRect();
            m_snapshot = capture();
        }
        break;
    case QEvent::Close:
        m_closeRequested = true;
        break;
    case QEvent::Hide:
        if (m_shown && !event->spontaneous()) {
            m_snapshot = capture();
            // Hidden by a close: closed. Hidden any other way (a dialog's accept/reject is told by
            // its finished() signal), e.g. while being destroyed: not closed, the destructor writes "1".
            if (m_closeRequested && !m_savedThisShowing)
                write(*m_snapshot, false);
            m_closeRequested = false;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace lorvan::ui
