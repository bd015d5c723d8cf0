/*
 * Draws one page of a report layout at a chosen zoom and lets the user select, move and resize
 * objects and change band heights with mouse and keys. Positions flow page → pageRect() →
 * printableRect() → bandRect() → objectRect(): bands stack from the printable top, and objects sit
 * in report units from their band's top-left corner, turned into pixels by m_scale. A press runs
 * pick(), which sets m_selection, the Drag mode and the starting geometry; later moves rebuild the
 * object or band from that start plus a snapped offset. Edits change the Report in place and are
 * bracketed by editStarted() and editFinished().
 */
#include "ui/report/DesignCanvas.h"

#include "core/barcode/BarcodeEncoder.h"
#include "core/barcode/BarcodePainter.h"
#include "core/report/BarcodeObject.h"
#include "core/report/PagePainter.h"
#include "core/report/PictureObject.h"
#include "core/report/Report.h"
#include "core/report/TextObject.h"
#include "core/report/Units.h"
#include "headless/reportdoc/BandNames.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lorvan::ui {

using report::ReportBand;
using report::ReportObject;
using report::TextObject;

namespace {

constexpr double kGrab = 3.0; // pixels around a thin object or a band edge that still catch the mouse

// Rounds to the nearest kStep unless free: 1.4 steps gives 1 step, 1.6 steps gives 2.
double snapped(double units, bool free)
{
    return free ? units : std::round(units / DesignCanvas::kStep) * DesignCanvas::kStep;
}

// One horizontal and one vertical flag from the text's two alignment settings.
Qt::Alignment alignment(const TextObject &text)
{
    Qt::Alignment flags;
    switch (text.hAlign()) {
    case TextObject::HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case TextObject::HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case TextObject::HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case TextObject::HAlign::Justify:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (text.vAlign()) {
    case TextObject::VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case TextObject::VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case TextObject::VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

} // namespace

DesignCanvas::DesignCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("designCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Pixels per report unit at 100 %; setZoom() multiplies this by percent / 100.
    m_scale = logicalDpiX() / report::kUnitsPerInch;
}

void DesignCanvas::setZoom(int percent)
{
    // E.g. setZoom(500) becomes 400; an unchanged zoom returns before any redraw or signal.
    percent = qBound(25, percent, 400);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    m_scale = percent / 100.0 * logicalDpiX() / report::kUnitsPerInch;
    updateSize();
    update();
    emit zoomChanged(percent);
}

void DesignCanvas::setReport(report::Report *report, int page)
{
    m_report = report;
    m_page = page;
    // Any drag under way belongs to the old layout and is dropped.
    m_drag = Drag::None;
    updateSize();
    update();
}

report::ReportPage *DesignCanvas::page() const
{
    // Null without a report or with a page index out of range; the geometry helpers below then
    // give empty rectangles.
    if (!m_report || m_page < 0 || m_page >= int(m_report->pages().size()))
        return nullptr;
    return &m_report->pages()[size_t(m_page)];
}

ReportBand *DesignCanvas::band(int index) const
{
    report::ReportPage *p = page();
    if (!p || index < 0 || index >= int(p->bands().size()))
        return nullptr;
    return &p->bands()[size_t(index)];
}

ReportObject *DesignCanvas::selectedObject() const
{
    ReportBand *b = band(m_selection.band);
    if (!b || m_selection.object < 0 || m_selection.object >= b->objectCount())
        return nullptr;
    return b->object(m_selection.object);
}

void DesignCanvas::setSelection(const DesignSelection &selection)
{
    DesignSelection valid = selection;
    // A missing band clears the whole selection; an object index past the band's count keeps only
    // the band.
    if (!band(valid.band))
        valid = {};
    else if (valid.object >= band(valid.band)->objectCount())
        valid.object = -1;
    if (valid == m_selection)
        return;
    m_selection = valid;
    update();
    emit selectionChanged(m_selection);
}

// The height is the larger of the paper and margins plus all bands, so bands taller than the paper
// still show in full. The page starts at kGutter, leaving room on the left for the band captions.
QRectF DesignCanvas::pageRect() const
{
    const report::ReportPage *p = page();
    if (!p)
        return {};
    const QSizeF paper = p->printedPaperSize();
    double height = report::mmToUnits(paper.height());
    double bands = report::mmToUnits(p->topMargin() + p->bottomMargin());
    for (const ReportBand &b : p->bands())
        bands += b.height();
    height = std::max(height, bands);
    return QRectF(kGutter, kPageTop, report::mmToUnits(paper.width()) * m_scale, height * m_scale);
}

QRectF DesignCanvas::printableRect() const
{
    const report::ReportPage *p = page();
    if (!p)
        return {};
    const QRectF paper = pageRect();
    // Margins in millimetres are converted to report units and then scaled to pixels.
    return paper.adjusted(report::mmToUnits(p->leftMargin()) * m_scale, report::mmToUnits(p->topMargin()) * m_scale,
                          -report::mmToUnits(p->rightMargin()) * m_scale,
                          -report::mmToUnits(p->bottomMargin()) * m_scale);
}

QRectF DesignCanvas::bandRect(int index) const
{
    const report::ReportPage *p = page();
    if (!p || index < 0 || index >= int(p->bands().size()))
        return {};
    const QRectF printable = printableRect();
    double top = printable.top();
    // Bands follow one another without a gap, each as tall as its height.
    for (int i = 0; i < index; ++i)
        top += p->bands()[size_t(i)].height() * m_scale;
    return QRectF(printable.left(), top, printable.width(), p->bands()[size_t(index)].height() * m_scale);
}

QRectF DesignCanvas::objectRect(int bandIndex, int object) const
{
    const ReportBand *b = band(bandIndex);
    if (!b || object < 0 || object >= b->objectCount())
        return {};
    const QRectF g = b->object(object)->geometry();
    const QPointF origin = bandRect(bandIndex).topLeft();
    // Object geometry is in report units from its band's top-left corner.
    return QRectF(origin.x() + g.left() * m_scale, origin.y() + g.top() * m_scale, g.width() * m_scale,
                  g.height() * m_scale);
}

QSize DesignCanvas::sizeHint() const
{
    // A layout file may hold absurd sizes; the widget cannot grow past what Qt allows.
    constexpr double kLargest = 100000;
    const QRectF paper = pageRect();
    // 40 pixels of grey around the page, and no more than the limit above.
    return QSize(int(std::clamp(paper.right() + 40, 0.0, kLargest)),
                 int(std::clamp(paper.bottom() + 40, 0.0, kLargest)));
}

void DesignCanvas::updateSize()
{
    const QSize size = sizeHint();
    // Minimum as well as size, so the layout cannot squeeze the canvas below the page.
    setMinimumSize(size);
    resize(size);
}

// Eight kHandle squares centred on the corners and edge midpoints, each tagged with the edges it
// drags; a corner moves two.
QList<QPair<int, QRectF>> DesignCanvas::handles(const QRectF &r) const
{
    const double h = kHandle;
    auto at = [h](double x, double y) { return QRectF(x - h / 2, y - h / 2, h, h); };
    const double cx = r.center().x();
    const double cy = r.center().y();
    return {{EdgeLeft | EdgeTop, at(r.left(), r.top())},         {EdgeTop, at(cx, r.top())},
            {EdgeRight | EdgeTop, at(r.right(), r.top())},       {EdgeRight, at(r.right(), cy)},
            {EdgeRight | EdgeBottom, at(r.right(), r.bottom())}, {EdgeBottom, at(cx, r.bottom())},
            {EdgeLeft | EdgeBottom, at(r.left(), r.bottom())},   {EdgeLeft, at(r.left(), cy)}};
}

void DesignCanvas::paintObject(QPainter &painter, const ReportObject &object, const QRectF &rect) const
{
    painter.save();
    // At least one pixel wide, so thin frames stay visible when zoomed out.
    const QPen framePen(object.frameColor(), std::max(1.0, object.frameWidth() * m_scale));
    if (object.fillColor().isValid())
        painter.fillRect(rect, object.fillColor());
    // A line runs from the top-left to the bottom-right of its rectangle and gets no outline, clip
    // or content.
    if (object.kind() == ReportObject::Kind::Line) {
        painter.setPen(framePen);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.restore();
        return;
    }
    // Boxes without a frame get a faint outline, so that they can be found and grabbed.
    painter.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
    painter.drawRect(rect);
    if (object.frame() != ReportObject::FrameNone) {
        painter.setPen(framePen);
        if (object.frame() & ReportObject::FrameLeft)
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
        if (object.frame() & ReportObject::FrameTop)
            painter.drawLine(rect.topLeft(), rect.topRight());
        if (object.frame() & ReportObject::FrameRight)
            painter.drawLine(rect.topRight(), rect.bottomRight());
        if (object.frame() & ReportObject::FrameBottom)
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    // The clip reaches a pixel past the box, so frame lines on its edges are not cut in half.
    painter.setClipRect(rect.adjusted(-1, -1, 1, 1));
    if (object.kind() == ReportObject::Kind::Text) {
        const auto &text = static_cast<const TextObject &>(object);
        QFont font(text.fontFamily());
        // Within what a font can be drawn at: a damaged size must not stall the text layout.
        font.setPointSizeF(std::clamp(text.fontSize() * report::kUnitsPerInch * m_scale / logicalDpiY(), 1.0, 1000.0));
        font.setBold(text.bold());
        font.setItalic(text.italic());
        font.setUnderline(text.underline());
        painter.setFont(font);
        painter.setPen(text.isVisible() ? text.textColor() : QColor(150, 150, 150));
        // The same text gaps as the printed page, so wrapping here matches the print.
        const QRectF inner =
            rect.adjusted(report::PagePainter::kTextGapX * m_scale, report::PagePainter::kTextGapY * m_scale,
                          -report::PagePainter::kTextGapX * m_scale, -report::PagePainter::kTextGapY * m_scale);
        int flags = int(alignment(text));
        if (text.wordWrap())
            flags |= Qt::TextWordWrap;
        painter.drawText(inner, flags, text.text());
    } else if (object.kind() == ReportObject::Kind::Picture) {
        const auto &picture = static_cast<const report::PictureObject &>(object);
        painter.fillRect(rect, QColor(235, 240, 245));
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Resim\n%1")
                             .arg(picture.field().isEmpty() ? QStringLiteral("(alan yok)") : picture.field()));
    } else if (object.kind() == ReportObject::Kind::Barcode) {
        paintBarcode(painter, static_cast<const report::BarcodeObject &>(object), rect);
    }
    painter.restore();
}

void DesignCanvas::paintBarcode(QPainter &painter, const report::BarcodeObject &code, const QRectF &rect) const
{
    // A fixed text is drawn as its own code, so that content the symbol cannot carry shows at once as a crossed
    // box with the reason; data from fields stands as a sample code of the same kind with the data written under.
    const bool fixed =
        code.content() == report::BarcodeObject::Content::Text && !code.text().contains(QLatin1Char('['));
    const QString sample =
        code.symbology() == barcode::Symbology::Ean13 ? QStringLiteral("590123412345") : QStringLiteral("BEGIN:VCARD");
    const auto symbol = barcode::BarcodeEncoder::encode(code.symbology(), fixed ? code.text() : sample);
    // vCard content is labelled "(vCard)", field data shows the object's text, a fixed text shows
    // no caption; a caption takes one font line off the symbol's area.
    const QString caption = code.content() == report::BarcodeObject::Content::VCard ? QStringLiteral("(vCard)")
                            : fixed                                                 ? QString()
                                                                                    : code.text();
    const QRectF area = caption.isEmpty() ? rect : rect.adjusted(0, 0, 0, -QFontMetricsF(font()).height());
    // Encoding failed: a crossed box with the encoder's message in red.
    if (!symbol) {
        barcode::BarcodePainter::paintRefused(&painter, area);
        painter.setPen(QColor(200, 0, 0));
        painter.drawText(area.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, symbol.error().message);
        return;
    }
    barcode::BarcodePainter::paint(&painter, *symbol, area, code.isVisible() ? Qt::black : QColor(150, 150, 150));
    if (!caption.isEmpty()) {
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(QRectF(rect.left(), area.bottom(), rect.width(), rect.bottom() - area.bottom()),
                         Qt::AlignCenter, caption);
    }
}

// Drawn in layers: grey background, the page's shadow and paper, the dashed printable frame, then
// per band its fill, grid, bottom edge, column lines, caption and objects; the selection frame and
// handles come last so nothing covers them.
void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(150, 150, 150));
    const report::ReportPage *p = page();
    if (!p) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Rapor düzeninde sayfa yok."));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF paper = pageRect();
    painter.fillRect(paper.translated(3, 3), QColor(70, 70, 70));
    painter.fillRect(paper, Qt::white);
    painter.setPen(QPen(QColor(200, 200, 255), 1, Qt::DashLine));
    painter.drawRect(printableRect());
    // A dot every 5 mm on each band, counted from the band's corner as object positions are.
    const double grid = 5 * kStep * m_scale;
    // Counted in whole steps over the part in sight: far-off coordinates from a damaged file cannot stall it.
    const QRectF inSight = QRectF(rect());
    auto drawGrid = [&painter, grid, &inSight](const QRectF &strip) {
        const QRectF visible = strip.intersected(inSight);
        if (grid < 8 || visible.isEmpty())
            return;
        // First grid position inside the visible part, kept in line with the strip's corner: left
        // 100, visible left 130, grid 20 gives ceil(1.5) = 2 and x0 = 140.
        const double x0 = strip.left() + std::ceil((visible.left() - strip.left()) / grid) * grid;
        const double y0 = strip.top() + std::ceil((visible.top() - strip.top()) / grid) * grid;
        const int columns = int((visible.right() - x0) / grid) + 1;
        const int rows = int((visible.bottom() - y0) / grid) + 1;
        // Skipped when dots would be closer than 8 pixels or more than 100000 would be drawn.
        if (columns <= 0 || rows <= 0 || columns * qint64(rows) > 100000)
            return;
        painter.setPen(QPen(QColor(185, 185, 185), 1));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                painter.drawPoint(QPointF(x0 + c * grid, y0 + r * grid));
        }
    };

    QFont captionFont = font();
    captionFont.setPointSizeF(8);
    for (int i = 0; i < int(p->bands().size()); ++i) {
        const ReportBand &b = p->bands()[size_t(i)];
        const QRectF r = bandRect(i);
        const bool selected = m_selection.band == i;
        painter.fillRect(r, selected ? QColor(232, 242, 255) : QColor(248, 250, 252));
        drawGrid(r);
        painter.setPen(QPen(QColor(120, 150, 200), 1, Qt::DashLine));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        // Column dividers only for a master data band with 2 to 100 columns; the width is the
        // band's own or the strip shared out after the gaps.
        if (b.type() == ReportBand::Type::MasterData && b.columns() > 1 && b.columns() <= 100) {
            const double column = b.columnWidth() > 0
                                      ? b.columnWidth() * m_scale
                                      : (r.width() - (b.columns() - 1) * b.columnGap() * m_scale) / b.columns();
            for (int c = 1; c < b.columns(); ++c) {
                // Each line closes column c: three columns 100 px wide with a 10 px gap give lines
                // at 100 and 210.
                const double x = r.left() + c * column + (c - 1) * b.columnGap() * m_scale;
                painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
            }
        }
        // The caption stays within its band's strip: a low band shows only its name.
        const QRectF caption(4, r.top() + 1, kGutter - 12, std::max(r.height() - 2, 1.0));
        painter.fillRect(caption, selected ? QColor(0, 128, 192) : QColor(205, 225, 240));
        painter.setPen(selected ? Qt::white : Qt::black);
        captionFont.setBold(selected);
        painter.setFont(captionFont);
        const QFontMetricsF metrics(captionFont);
        // Name and band kind on two lines only when the strip has room for both.
        const bool twoLines = caption.height() >= 2 * metrics.height();
        const QString label = twoLines ? QStringLiteral("%1\n%2").arg(b.name(), bandTitle(b.type())) : b.name();
        painter.save();
        painter.setClipRect(caption);
        painter.drawText(caption.adjusted(3, 0, -2, 0), Qt::AlignLeft | (twoLines ? Qt::AlignTop : Qt::AlignVCenter),
                         label);
        painter.restore();
        for (int o = 0; o < b.objectCount(); ++o)
            paintObject(painter, *b.object(o), objectRect(i, o));
    }

    if (selectedObject()) {
        const QRectF r = objectRect(m_selection.band, m_selection.object);
        painter.setPen(QPen(QColor(0, 90, 200), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        painter.setBrush(QColor(0, 90, 200));
        for (const auto &handle : handles(r))
            painter.drawRect(handle.second);
    }
}

// Checked in order: handles of the selected object (a pixel wider), objects from the last band and
// last object backwards so the one drawn on top wins, band bottom edges, band strips, then empty
// space, which clears the selection. Each drag kind stores where it started.
DesignCanvas::Drag DesignCanvas::pick(const QPointF &pos)
{
    if (!page())
        return Drag::None;
    if (ReportObject *object = selectedObject()) {
        for (const auto &handle : handles(objectRect(m_selection.band, m_selection.object))) {
            if (handle.second.adjusted(-1, -1, 1, 1).contains(pos)) {
                m_edges = handle.first;
                m_startGeometry = object->geometry();
                return Drag::Resize;
            }
        }
    }
    const int bandCount = int(page()->bands().size());
    for (int b = bandCount - 1; b >= 0; --b) {
        for (int o = band(b)->objectCount() - 1; o >= 0; --o) {
            if (objectRect(b, o).adjusted(-kGrab, -kGrab, kGrab, kGrab).contains(pos)) {
                setSelection({b, o});
                m_startGeometry = band(b)->object(o)->geometry();
                return Drag::Move;
            }
        }
    }
    for (int b = 0; b < bandCount; ++b) {
        const QRectF r = bandRect(b);
        if (std::abs(pos.y() - r.bottom()) <= kGrab && pos.x() >= r.left() && pos.x() <= r.right()) {
            setSelection({b, -1});
            m_startHeight = band(b)->height();
            return Drag::BandHeight;
        }
    }
    for (int b = 0; b < bandCount; ++b) {
        const QRectF r = bandRect(b);
        if (pos.y() >= r.top() && pos.y() < r.bottom() && pos.x() < pageRect().right()) {
            setSelection({b, -1});
            return Drag::None;
        }
    }
    setSelection({});
    return Drag::None;
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    m_drag = Drag::None;
    // Only the left button starts a drag; any press takes the focus and ends the previous drag.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPos = event->position();
    m_moved = false;
    m_drag = pick(m_pressPos);
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Picks first so that the menu acts on what is under the mouse.
    pick(event->pos());
    emit contextMenuRequested(event->globalPos());
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        // Show what a press here would do.
        Qt::CursorShape shape = Qt::ArrowCursor;
        // Handle shapes win; the band-edge cursor is tried only while the arrow is still chosen.
        if (selectedObject()) {
            for (const auto &handle : handles(objectRect(m_selection.band, m_selection.object))) {
                if (handle.second.contains(pos)) {
                    const int e = handle.first;
                    shape = (e == EdgeLeft || e == EdgeRight)                              ? Qt::SizeHorCursor
                            : (e == EdgeTop || e == EdgeBottom)                            ? Qt::SizeVerCursor
                            : (e == (EdgeLeft | EdgeTop) || e == (EdgeRight | EdgeBottom)) ? Qt::SizeFDiagCursor
                                                                                           : Qt::SizeBDiagCursor;
                }
            }
        }
        for (int b = 0; page() && b < int(page()->bands().size()) && shape == Qt::ArrowCursor; ++b) {
            if (std::abs(pos.y() - bandRect(b).bottom()) <= kGrab)
                shape = Qt::SplitVCursor;
        }
        setCursor(shape);
        return;
    }
    // Alt moves freely, off the step grid.
    const bool free = event->modifiers() & Qt::AltModifier;
    const double dx = snapped((pos.x() - m_pressPos.x()) / m_scale, free);
    const double dy = snapped((pos.y() - m_pressPos.y()) / m_scale, free);
    // Nothing happens until the snapped offset is nonzero, so a click or a shake under half a step
    // is no edit.
    if (!m_moved) {
        if (dx == 0 && dy == 0)
            return;
        m_moved = true;
        emit editStarted();
    }
    // Band height is the start height plus dy, never below one step; the page may grow or shrink
    // with it.
    if (m_drag == Drag::BandHeight) {
        if (ReportBand *b = band(m_selection.band))
            b->setHeight(std::max(kStep, m_startHeight + dy));
        updateSize();
    } else if (ReportObject *object = selectedObject()) {
        // Always rebuilt from the press-time geometry, so rounding does not pile up over many
        // moves.
        QRectF g = m_startGeometry;
        if (m_drag == Drag::Move) {
            g.translate(dx, dy);
        } else {
            // Lines may be flat; boxes keep at least one step.
            const double minimum = object->kind() == ReportObject::Kind::Line ? 0.0 : kStep;
            // Sizes change by the step itself, so that a box widened by 5 mm is exactly 5 mm wider.
            if (m_edges & EdgeLeft) {
                // The left edge stops where the width would fall below the minimum, keeping the
                // right edge still: width 10 steps, minimum 1, dx 12 steps gives d = 9 and a
                // 1-step box.
                const double d = std::min(dx, g.width() - minimum);
                g = QRectF(g.left() + d, g.top(), g.width() - d, g.height());
            }
            if (m_edges & EdgeRight)
                g.setWidth(std::max(minimum, g.width() + dx));
            if (m_edges & EdgeTop) {
                const double d = std::min(dy, g.height() - minimum);
                g = QRectF(g.left(), g.top() + d, g.width(), g.height() - d);
            }
            if (m_edges & EdgeBottom)
                g.setHeight(std::max(minimum, g.height() + dy));
        }
        object->setGeometry(g);
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    // A press with no real movement is no edit and emits nothing.
    if (!m_moved)
        return;
    m_moved = false;
    switch (drag) {
    case Drag::Move:
        moveToBandUnderneath();
        // Mouse edits pass -1 where key edits pass 1, 2 or 3.
        emit editFinished(QStringLiteral("Taşı"), -1);
        break;
    case Drag::Resize:
        emit editFinished(QStringLiteral("Boyutlandır"), -1);
        break;
    case Drag::BandHeight:
        emit editFinished(QStringLiteral("Bant yüksekliği"), -1);
        break;
    case Drag::None:
        break;
    }
}

// The band under the object's vertical middle takes it over; if that is its own band or there is
// none, nothing changes.
void DesignCanvas::moveToBandUnderneath()
{
    ReportObject *object = selectedObject();
    if (!object)
        return;
    const QRectF rect = objectRect(m_selection.band, m_selection.object);
    // Lines are flat: their middle decides as well as a box's does.
    const double middle = rect.center().y();
    for (int b = 0; b < int(page()->bands().size()); ++b) {
        const QRectF strip = bandRect(b);
        if (b == m_selection.band || middle < strip.top() || middle >= strip.bottom())
            continue;
        // The object keeps its place on the canvas; only the band it belongs to changes.
        std::unique_ptr<ReportObject> moved = object->clone();
        double shift = 0; // report units from the new band's top down to the old one's
        // Sum of the heights of the bands between the two: moving from band 2 to band 0 adds the
        // heights of bands 0 and 1 to the top.
        for (int i = std::min(b, m_selection.band); i < std::max(b, m_selection.band); ++i)
            shift += band(i)->height();
        QRectF g = moved->geometry();
        g.moveTop(b < m_selection.band ? g.top() + shift : g.top() - shift);
        moved->setGeometry(g);
        // The clone is made while the original still sits in its old band; afterwards only the
        // clone is used.
        band(m_selection.band)->removeObject(object);
        band(b)->addObject(std::move(moved));
        // The new band's last object is taken as the moved one.
        m_selection = {b, band(b)->objectCount() - 1};
        update();
        emit selectionChanged(m_selection);
        return;
    }
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Re-picks under the mouse but starts no drag; an object hit is handed on through
    // objectActivated().
    mousePressEvent(event);
    m_drag = Drag::None;
    if (m_selection.hasObject())
        emit objectActivated();
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel is ignored and goes on to the parent, e.g. for scrolling.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // Zoom 120 goes up to 150 or down to 100; beyond the ends of the list (e.g. 25 or 300) the
    // wheel toward that end leaves the zoom unchanged.
    static const int steps[] = {50, 75, 100, 150, 200};
    int next = m_zoom;
    if (event->angleDelta().y() > 0) {
        for (int step : steps) {
            if (step > m_zoom) {
                next = step;
                break;
            }
        }
    } else if (event->angleDelta().y() < 0) {
        for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) {
            if (*it < m_zoom) {
                next = *it;
                break;
            }
        }
    }
    setZoom(next);
    event->accept();
}

bool DesignCanvas::event(QEvent *event)
{
    // Low bands show only their name; the tooltip says what kind of band it is.
    if (event->type() == QEvent::ToolTip && page()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (int b = 0; b < int(page()->bands().size()); ++b) {
            const QRectF r = bandRect(b);
            // Only over the caption gutter; shows name, band kind and height in mm to one decimal.
            if (help->pos().y() >= r.top() && help->pos().y() < r.bottom() && help->pos().x() < kGutter) {
                const ReportBand *strip = band(b);
                QToolTip::showText(help->globalPos(),
                                   QStringLiteral("%1 (%2), %3 mm")
                                       .arg(strip->name(), bandTitle(strip->type()))
                                       .arg(report::unitsToMm(strip->height()), 0, 'f', 1),
                                   this);
                return true;
            }
        }
        // Outside every caption any tooltip is hidden, and the event still counts as handled.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Ctrl moves by the fine step, Shift resizes instead of moving.
    const double step = event->modifiers() & Qt::ControlModifier ? kFineStep : kStep;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    if (ReportObject *object = selectedObject()) {
        QRectF g = object->geometry();
        if (resize) {
            const double minimum = object->kind() == ReportObject::Kind::Line ? 0.0 : kStep;
            g.setWidth(std::max(minimum, g.width() + dx * step));
            g.setHeight(std::max(minimum, g.height() + dy * step));
        } else {
            g.translate(dx * step, dy * step);
        }
        // An edit that changes nothing, e.g. shrinking at the minimum, emits no signals.
        if (g == object->geometry())
            return;
        emit editStarted();
        object->setGeometry(g);
        update();
        emit editFinished(resize ? QStringLiteral("Boyutlandır") : QStringLiteral("Taşı"), resize ? 2 : 1);
    } else if (ReportBand *b = band(m_selection.band); b && resize && dy != 0) {
        const double height = std::max(kStep, b->height() + dy * step);
        if (height == b->height())
            return;
        emit editStarted();
        b->setHeight(height);
        updateSize();
        update();
        emit editFinished(QStringLiteral("Bant yüksekliği"), 3);
    }
}

} // namespace lorvan::ui
