/*
 * Builds the design area from two rulers, a scroll area and a canvas holding the white surface. It
 * turns keys, Ctrl+wheel and rubber-band drags into signals. The zoom and pixels-per-millimetre
 * are kept here: setZoom rescales the rulers, and applySizes resizes the surface and canvas. Each
 * scroll bar feeds its ruler's offset, so the scales follow the scrolling. The canvas, the surface
 * and the viewport all route mouse and wheel input through eventFilter. The rubber band lives on
 * the canvas, so its rectangles are in canvas pixels.
 */
#include "app/labels/LabelDesignArea.h"

#include "app/labels/CentimetreRuler.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace lorvan::app {

LabelDesignArea::LabelDesignArea(QWidget *parent) : QWidget(parent)
{
    m_topRuler = new CentimetreRuler(Qt::Horizontal, this);
    m_topRuler->setObjectName(QStringLiteral("UstCetvel"));
    m_leftRuler = new CentimetreRuler(Qt::Vertical, this);
    m_leftRuler->setObjectName(QStringLiteral("SolCetvel"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("EtiketAlani"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Not resizable, so the canvas keeps the size applySizes gives it, and scroll bars appear once
    // it outgrows the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(128, 128, 128); }"));

    // The canvas is what scrolls; the surface sits at its top-left corner.
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("EtiketTuvali"));
    m_canvas->setStyleSheet(QStringLiteral("#EtiketTuvali { background: rgb(128, 128, 128); }"));
    m_surface = new QWidget(m_canvas);
    m_surface->setObjectName(QStringLiteral("EtiketYuzeyi"));
    m_surface->setAttribute(Qt::WA_StyledBackground);
    m_surface->setStyleSheet(QStringLiteral("#EtiketYuzeyi { background: white; }"));
    // Keeping the surface at the canvas origin makes surface and canvas coordinates equal, which
    // eventFilter relies on when it handles either.
    m_surface->move(0, 0);
    m_scroll->setWidget(m_canvas);
    // The keys of the design go to the area itself, not to the scroll area's own arrow-key scrolling.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    // Canvas and surface filters catch presses on free space for the rubber band; the viewport
    // filter catches Ctrl+wheel before the scroll area scrolls.
    m_canvas->installEventFilter(this);
    m_surface->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    m_band = new QRubberBand(QRubberBand::Rectangle, m_canvas);
    m_band->setObjectName(QStringLiteral("SecimCercevesi"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // An empty corner cell as large as the ruler thickness lines each ruler up with the scroll
    // area's edge.
    grid->addItem(new QSpacerItem(CentimetreRuler::kThickness, CentimetreRuler::kThickness), 0, 0);
    grid->addWidget(m_topRuler, 0, 1);
    grid->addWidget(m_leftRuler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);

    // Scroll bar values are zoomed pixels, the same unit as the rulers' scale, so they can be
    // passed straight on as offsets.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, m_topRuler, &CentimetreRuler::setScrollOffset);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_leftRuler, &CentimetreRuler::setScrollOffset);
}

void LabelDesignArea::setPixelsPerMillimetre(double pixels)
{
    m_pixelsPerMillimetre = pixels;
    // The rulers count centimetres in screen pixels, so the zoom is folded in. At the default
    // 96/25.4 px per mm and zoom 2, that is about 75.6 px per cm.
    m_topRuler->setPixelsPerCentimetre(pixels * 10.0 * m_zoom);
    m_leftRuler->setPixelsPerCentimetre(pixels * 10.0 * m_zoom);
}

void LabelDesignArea::setSurfaceSize(QSize size)
{
    m_designSize = size;
    applySizes();
}

void LabelDesignArea::setZoom(double zoom)
{
    // Requests are clamped to 0.25..8. A request that equals the current zoom after clamping emits
    // nothing.
    zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // Called again so the rulers pick up the new zoom with the stored pixels-per-millimetre.
    setPixelsPerMillimetre(m_pixelsPerMillimetre);
    applySizes();
    emit zoomChanged(zoom);
}

double LabelDesignArea::fittingZoom() const
{
    const QSize room = m_scroll->viewport()->size();
    if (m_designSize.width() <= 0 || m_designSize.height() <= 0 || room.isEmpty())
        return 1.0;
    // Returns 1.0 when there is no design size or no viewport room. Otherwise 4 pixels are held
    // back: a 400x300 design in an 804x304 viewport gives 2.0 across and 1.0 down, so the result
    // is 1.0.
    const double across = double(room.width() - 4) / m_designSize.width();
    const double down = double(room.height() - 4) / m_designSize.height();
    return std::clamp(std::min(across, down), kSmallestZoom, kLargestZoom);
}

void LabelDesignArea::applySizes()
{
    // Negative sizes of a nonsense template draw as nothing rather than failing.
    const QSize scaled(int(std::clamp(m_designSize.width() * m_zoom, 0.0, double(QWIDGETSIZE_MAX))),
                       int(std::clamp(m_designSize.height() * m_zoom, 0.0, double(QWIDGETSIZE_MAX))));
    const QSize size = scaled;
    // Example: a 300x200 design at zoom 1.5 gives a 450x300 surface and, with 200 pixels of room,
    // a 650x500 canvas.
    m_surface->setGeometry(QRect(QPoint(0, 0), size));
    // Room around the surface for items placed beyond its edges.
    m_canvas->resize(size.width() + 200 > QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : size.width() + 200,
                     size.height() + 200 > QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : size.height() + 200);
}

void LabelDesignArea::setMarkers(double leftMillimetres, double topMillimetres)
{
    m_topRuler->setMarker(leftMillimetres / 10.0);
    m_leftRuler->setMarker(topMillimetres / 10.0);
}

void LabelDesignArea::keyPressEvent(QKeyEvent *event)
{
    // Shift is read once, for all four arrow keys.
    const bool coarse = event->modifiers() & Qt::ShiftModifier;
    // Undo is tested before redo. Ctrl+Y also counts as redo, beside the platform's own redo
    // sequence.
    if (event->matches(QKeySequence::Undo)) {
        emit undoRequested();
    } else if (event->matches(QKeySequence::Redo)
               || (event->key() == Qt::Key_Y && (event->modifiers() & Qt::ControlModifier))) {
        emit redoRequested();
    } else if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
    } else if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
    } else if (event->key() == Qt::Key_Delete) {
        emit deleteRequested();
    } else if (event->key() == Qt::Key_Left) {
        emit nudgeRequested(-1, 0, coarse);
    } else if (event->key() == Qt::Key_Right) {
        emit nudgeRequested(1, 0, coarse);
    } else if (event->key() == Qt::Key_Up) {
        emit nudgeRequested(0, -1, coarse);
    } else if (event->key() == Qt::Key_Down) {
        emit nudgeRequested(0, 1, coarse);
    } else {
        // Other keys go to the base class, which ignores them, so they reach the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool LabelDesignArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One wheel notch is 120 units. Smaller high-resolution deltas give 0 steps and are
            // swallowed without zooming while Ctrl is held.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                emit zoomStepRequested(steps);
            return true;
        }
        // Without Ctrl the wheel passes on to the scroll area for ordinary scrolling.
        return false;
    }
    // The surface stands at the canvas's origin, so its positions are the canvas's.
    if (watched != m_canvas && watched != m_surface)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button starts a band; other presses pass on, so a right press still
        // reaches its usual handling.
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Taking focus here lets the arrows and shortcuts that follow reach keyPressEvent.
        setFocus(Qt::MouseFocusReason);
        m_banding = true;
        m_bandOrigin = mouse->position().toPoint();
        // The band starts with no size at the press point and grows with each MouseMove.
        m_band->setGeometry(QRect(m_bandOrigin, QSize()));
        m_band->show();
        m_band->raise();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_banding)
            return false;
        // normalized() turns a drag up or to the left into a rectangle with a positive size.
        m_band->setGeometry(QRect(m_bandOrigin, static_cast<QMouseEvent *>(event)->position().toPoint()).normalized());
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_banding)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_banding = false;
        m_band->hide();
        // Ctrl is read at release, not at the press, to decide whether the band adds to the
        // selection.
        emit bandSelected(QRect(m_bandOrigin, mouse->position().toPoint()).normalized(),
                          mouse->modifiers() & Qt::ControlModifier);
        return true;
    }
    default:
        return false;
    }
}

} // namespace lorvan::app
