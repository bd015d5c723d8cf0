/*
 * A framed label widget that holds one design item in design pixels and shows it scaled by a zoom.
 * The exact rectangle is kept in m_designRect, and showDesignRect derives the widget geometry from
 * it. applyFont folds font size, bold, italic and the stored family into the widget font.
 * applyLook turns the background and text colour into a style sheet. toTemplateItem and
 * applyTemplateItem convert between widget and template item, which is how undo and paste restore
 * items. Mouse input is only forwarded as signals.
 */
#include "app/labels/DesignItem.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace lorvan::app {

namespace {

constexpr int kBorder = 1;

} // namespace

DesignItem::DesignItem(Kind kind, const QString &text, int identity, QWidget *surface)
    : QLabel(text, surface), m_kind(kind), m_identity(identity)
{
    setObjectName(QStringLiteral("Alan_%1").arg(identity));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setCursor(Qt::SizeAllCursor);
    m_defaultFamily = font().family();
    applyFont();
    applyLook();
}

void DesignItem::setFontSize(int points)
{
    // Zero or negative sizes are ignored, and so is the current size, which saves a font rebuild.
    if (points <= 0 || points == m_fontSize)
        return;
    m_fontSize = points;
    applyFont();
}

void DesignItem::setBold(bool bold)
{
    m_bold = bold;
    applyFont();
}

void DesignItem::setItalic(bool italic)
{
    m_italic = italic;
    applyFont();
}

void DesignItem::setBackground(const QColor &colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    applyLook();
}

QFont DesignItem::unzoomedFont() const
{
    QFont f = font();
    // The shown font is scaled by the zoom; measuring with the unscaled point size gives widths
    // and heights in design pixels.
    f.setPointSize(m_fontSize);
    return f;
}

int DesignItem::oneLineHeight() const { return QFontMetrics(unzoomedFont()).height() + 2 * kBorder; }

void DesignItem::fitToText()
{
    const QFontMetrics metrics(unzoomedFont());
    const int textWidth = metrics.horizontalAdvance(text());
    const QRectF rect = designRect();
    // The top-left corner stays put; the width adds both frame borders plus 2 pixels of room.
    setDesignRect(QRectF(rect.topLeft(), QSizeF(textWidth + 2 * kBorder + 2, oneLineHeight())));
}

QRectF DesignItem::designRect() const
{
    // While the widget still stands where showDesignRect put it, the exact fractional rectangle is
    // returned. Otherwise it was moved from outside, and its geometry is divided back by the zoom:
    // x 150 at zoom 2 gives 75.
    if (geometry() == m_shownRect)
        return m_designRect;
    const QRect shown = geometry();
    return QRectF(shown.x() / m_zoom, shown.y() / m_zoom, shown.width() / m_zoom, shown.height() / m_zoom);
}

void DesignItem::setDesignRect(const QRectF &rect)
{
    m_designRect = rect;
    showDesignRect();
}

void DesignItem::setZoom(double zoom)
{
    if (zoom <= 0 || zoom == m_zoom)
        return;
    // The rectangle is read before the zoom changes, because designRect divides an outside-moved
    // geometry by the zoom in force.
    const QRectF rect = designRect();
    m_zoom = zoom;
    applyFont();
    m_designRect = rect;
    showDesignRect();
}

void DesignItem::showDesignRect()
{
    const auto px = [](double value) {
        // Clamping to the widget size limit before the int conversion keeps huge or far-off
        // rectangles from overflowing.
        return int(std::clamp(std::round(value), double(-QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX)));
    };
    const QRectF r = m_designRect;
    const int left = px(r.left() * m_zoom);
    const int top = px(r.top() * m_zoom);
    // Both edges rounded, so that neighbours touching in design pixels touch on screen.
    const int right = px(r.right() * m_zoom);
    const int bottom = px(r.bottom() * m_zoom);
    // Example at zoom 2: left 10.3 and right 20.6 give 21 and 41, a width of 20. A neighbour
    // starting at 20.6 also starts at 41, so the two touch with no gap or overlap.
    m_shownRect = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
    setGeometry(m_shownRect);
    // The geometry is read back from the widget, so designRect compares against what the widget
    // actually took, in case size constraints changed it.
    m_shownRect = geometry();
}

void DesignItem::applyTemplateItem(const labels::TemplateItem &item)
{
    setText(item.kind == Kind::AddressBlock ? item.addressColumns().join(QLatin1Char('\n')) : item.text);
    setStyle(item.fontFamily, item.colour, item.align, item.fit, item.minimumFontSize);
    // A template item without a positive font size keeps the current size.
    m_fontSize = item.fontSize > 0 ? item.fontSize : m_fontSize;
    m_bold = item.bold;
    m_italic = item.italic;
    applyFont();
    setDesignRect(QRectF(item.left, item.top, item.width, item.height));
}

void DesignItem::setStyle(const QString &fontFamily, int colour, labels::TemplateItem::Align align,
                          labels::TemplateItem::Fit fit, int minimumFontSize)
{
    m_style.fontFamily = fontFamily;
    m_style.colour = colour;
    m_style.align = align;
    m_style.fit = fit;
    m_style.minimumFontSize = minimumFontSize;
    const Qt::Alignment across = align == labels::TemplateItem::Align::Centre  ? Qt::AlignHCenter
                                 : align == labels::TemplateItem::Align::Right ? Qt::AlignRight
                                                                               : Qt::AlignLeft;
    setAlignment(across | Qt::AlignTop);
    applyFont();
    applyLook();
}

labels::TemplateItem DesignItem::toTemplateItem() const
{
    labels::TemplateItem item = m_style;
    item.id = 0;
    item.templateId = 0;
    item.kind = m_kind;
    // An address block shows its columns one per line; the template keeps them in one text.
    item.text =
        m_kind == Kind::AddressBlock ? labels::TemplateItem::addressText(text().split(QLatin1Char('\n'))) : text();
    const QRectF rect = designRect();
    item.left = rect.left();
    item.top = rect.top();
    item.width = rect.width();
    item.height = rect.height();
    item.fontSize = m_fontSize;
    item.bold = m_bold;
    item.italic = m_italic;
    return item;
}

void DesignItem::mousePressEvent(QMouseEvent *event)
{
    // A Ctrl+left click only toggles the selection and starts no press, so no drag follows from
    // it.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        emit togglePressed(this);
        event->accept();
        return;
    }
    emit pressed(this, event->position().toPoint());
    event->accept();
}

void DesignItem::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(this, event->position().toPoint());
    event->accept();
}

void DesignItem::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(this);
    event->accept();
}

void DesignItem::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

void DesignItem::applyFont()
{
    QFont f = font();
    f.setFamily(m_style.fontFamily.isEmpty() ? m_defaultFamily : m_style.fontFamily);
    // At zoom 1 the integer point size is set; otherwise a fractional size keeps the text in
    // proportion to the scaled frame.
    if (m_zoom == 1.0)
        f.setPointSize(m_fontSize);
    else
        f.setPointSizeF(m_fontSize * m_zoom);
    f.setBold(m_bold);
    f.setItalic(m_italic);
    setFont(f);
}

// A negative colour is written as 0 (black). The colour goes out as six hex digits padded with
// zeros, and the border width is kBorder.
void DesignItem::applyLook()
{
    // A style sheet of its own, so that the program's skin cannot repaint the item's background.
    setStyleSheet(QStringLiteral("QLabel { background-color: rgb(%1, %2, %3); border: %4px solid black; color: #%5; }")
                      .arg(m_background.red())
                      .arg(m_background.green())
                      .arg(m_background.blue())
                      .arg(kBorder)
                      .arg(m_style.colour < 0 ? 0 : m_style.colour, 6, 16, QLatin1Char('0')));
}

} // namespace lorvan::app
