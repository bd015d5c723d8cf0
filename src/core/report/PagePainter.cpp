/*
 * Paints a prepared page's draw items through a QPainter scaled to report units, handing each item
 * to text, box, line, image or barcode drawing by its kind. Per-style Faces (font, metrics and a
 * table of single-letter widths) are built lazily by face() and all dropped when the device's
 * logical DPI changes. m_lastStyle records whose font and pen the painter holds, so a run of text
 * items in one style sets them once; any other item, or a cut-text mark, resets it to -1. Barcodes
 * are encoded once per symbology and data and kept in m_symbols. One-line text is placed by hand
 * and, when too wide, cut to whole letters by fittingPart().
 */
#include "core/report/PagePainter.h"

#include "core/barcode/BarcodeEncoder.h"
#include "core/barcode/BarcodePainter.h"
#include "core/report/ReportObject.h"
#include "core/report/Units.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace lorvan::report {

namespace {
constexpr char16_t kCachedLetters = 0x180; // Basic Latin to Latin Extended-A, which holds the Turkish letters
// Cap on m_symbols: reaching it empties the whole cache rather than evicting single entries.
constexpr qsizetype kCachedSymbols = 512;
} // namespace

PagePainter::PagePainter(const PreparedReport &report) : m_report(report) { }

// Any letter at or beyond kCachedLetters makes the whole sum unknown (-1), so the caller falls
// back to the shaped width; empty text gives 0.
double PagePainter::letterWidths(Face &face, const QString &text)
{
    double width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= kCachedLetters)
            return -1;
        // A reference into the Face's table, so a letter's first measurement is stored and later
        // calls reuse it.
        float &w = face.charWidths[u];
        if (w < 0)
            w = float(face.metrics.horizontalAdvance(c));
        width += w;
    }
    return width;
}

void PagePainter::paint(QPainter *painter, int pageIndex, double scale)
{
    paint(painter, m_report.page(pageIndex), scale);
}

PagePainter::Face &PagePainter::face(int style, QPainter *painter)
{
    // Without a device 96 is assumed. Font sizes depend on the DPI, so a change discards every
    // Face and forgets the painter's current style.
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 96;
    if (dpi != m_dpi) {
        m_faces.clear();
        m_lastStyle = -1;
        m_dpi = dpi;
    }
    // The table grows to the report's style count; drawText passes only indexes below that count.
    if (m_faces.size() < size_t(m_report.styles().size()))
        m_faces.resize(size_t(m_report.styles().size()));
    std::optional<Face> &slot = m_faces[size_t(style)];
    if (!slot) {
        const TextStyle &s = m_report.styles().at(style);
        QFont font(s.family);
        // The painter is scaled to report units; a font given in points would be scaled a second time, so its
        // size is expressed in the units the device resolves points with.
        font.setPointSizeF(s.size * kUnitsPerInch / dpi);
        font.setBold(s.bold);
        font.setItalic(s.italic);
        font.setUnderline(s.underline);
        font.setHintingPreference(QFont::PreferNoHinting);
        // Every cached letter starts at -1, meaning not yet measured.
        slot = Face{font, QFontMetricsF(font, painter->device()), std::vector<float>(kCachedLetters, -1.0f)};
    }
    return *slot;
}

void PagePainter::drawText(QPainter *painter, const DrawItem &item)
{
    // An item whose style index lies past the report's styles is skipped without drawing.
    if (item.style >= m_report.styles().size())
        return;
    const TextStyle &style = m_report.styles().at(item.style);
    Face &f = face(item.style, painter);
    if (item.style != m_lastStyle) {
        // Setting a font marks the painter's state dirty even when nothing changes; most items repeat the last style.
        painter->setFont(f.font);
        painter->setPen(QColor::fromRgba(style.color));
        m_lastStyle = item.style;
    }
    const QRectF inner = item.rect.adjusted(kTextGapX, kTextGapY, -kTextGapX, -kTextGapY);
    // Wrapped, justified or multi-line text goes to Qt's general layout, which aligns it itself
    // and does not cut it to whole letters.
    const bool simple = !(style.flags & Qt::TextWordWrap) && !(style.flags & Qt::AlignJustify)
                        && !item.text.contains(QLatin1Char('\n'));
    if (!simple) {
        painter->drawText(inner, style.flags, item.text);
        return;
    }
    // One line: placed by hand, which is much cheaper than the general text layout. Left-aligned text that
    // clearly fits needs no shaped width at all; kerning moves letters by far less than the margin allowed here.
    double advance = 0;
    const bool left = !(style.flags & (Qt::AlignRight | Qt::AlignHCenter));
    const double estimate = left ? letterWidths(f, item.text) : -1;
    // Only left-aligned text can skip measuring, so advance staying 0 is harmless: x is then
    // inner.left(). Example: estimate 100 and inner width 106 gives 100 * 1.05 + 0.5 = 105.5 <
    // 106, so it fits.
    const bool clearlyFits = estimate >= 0 && estimate * 1.05 + 0.5 < inner.width();
    if (!clearlyFits)
        advance = f.metrics.horizontalAdvance(item.text);
    const double ascent = f.metrics.ascent();
    const double descent = f.metrics.descent();
    // Text wider than its box is cut to the letters that fit, rather than clipped by the painter:
    // a clip hides the rest only on paper, while a PDF's text layer keeps it, overlapping whatever
    // stands beside the box for every program that reads or searches the file.
    QString shown;
    const QString *text = &item.text;
    // The 0.01 allowance keeps rounding in the measured width from cutting text that fits.
    if (!clearlyFits && advance > inner.width() + 0.01) {
        // Right-aligned text keeps its end and loses its start; other alignments keep the start.
        shown = fittingPart(f.metrics, item.text, inner.width(), (style.flags & Qt::AlignRight) != 0);
        text = &shown;
        advance = f.metrics.horizontalAdvance(shown);
    }
    double x = inner.left();
    if (style.flags & Qt::AlignRight)
        x = inner.right() - advance;
    else if (style.flags & Qt::AlignHCenter)
        x = inner.left() + (inner.width() - advance) / 2;
    // The baseline sits one ascent below the top, one descent above the bottom, or with ascent
    // plus descent centred in the inner height.
    double y = inner.top() + ascent;
    if (style.flags & Qt::AlignBottom)
        y = inner.bottom() - descent;
    else if (style.flags & Qt::AlignVCenter)
        y = inner.top() + (inner.height() - ascent - descent) / 2 + ascent;
    // Compared with the whole rect, not the inner one: only a line taller than its box is clipped,
    // since width was already handled by cutting.
    if (ascent + descent > item.rect.height() + 0.01) {
        painter->save();
        painter->setClipRect(item.rect, Qt::IntersectClip);
        painter->drawText(QPointF(x, y), *text);
        painter->restore();
    } else {
        painter->drawText(QPointF(x, y), *text);
    }
}

void PagePainter::drawBarcode(QPainter *painter, const DrawItem &item)
{
    // For barcode items the style field carries the symbology number.
    const barcode::Symbology symbology = barcode::symbologyFromNumber(item.style);
    // Keyed by symbology and data, so one text in two symbologies gives two entries.
    const QString key = QString::number(item.style) + QLatin1Char(':') + item.text;
    auto found = m_symbols.constFind(key);
    if (found == m_symbols.constEnd()) {
        if (m_symbols.size() >= kCachedSymbols)
            m_symbols.clear();
        // Failed encodings are cached as well, so a refused value is not encoded again on every
        // paint.
        found = m_symbols.insert(key, barcode::BarcodeEncoder::encode(symbology, item.text));
    }
    if (found->ok())
        barcode::BarcodePainter::paint(painter, found->value(), item.rect, QColor::fromRgba(item.penColor));
    else
        barcode::BarcodePainter::paintRefused(painter, item.rect);
}

// bounds holds the end offset of each letter, so bounds[k - 1] ends the first k letters. With
// keepEnd and text "abcd", bounds is [1, 2, 3, 4]; one letter starts at bounds[4 - 1 - 1] = 3,
// giving "d", and all four start at 0.
QString PagePainter::fittingPart(const QFontMetricsF &metrics, const QString &text, double width, bool keepEnd)
{
    // Whole letters only (a letter with its accents is one), found by halving over the letter bounds.
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary() returns -1 after the last boundary, which ends the loop; the boundary at 0
    // is never added.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.append(at);
    auto part = [&](qsizetype letters) -> QString {
        if (letters <= 0)
            return {};
        if (!keepEnd)
            return text.left(bounds.at(letters - 1));
        const qsizetype from = letters == bounds.size() ? 0 : bounds.at(bounds.size() - letters - 1);
        return text.mid(from);
    };
    qsizetype low = 0;
    qsizetype high = bounds.size();
    while (low < high) {
        // Rounding middle up means low = middle always moves; if not even one letter fits, low
        // stays 0 and the result is empty.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(part(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return part(low);
}

void PagePainter::paint(QPainter *painter, const PreparedPage &page, double scale)
{
    // The scale, pens and fonts set while painting are undone by the restore at the end, leaving
    // the caller's painter as it was.
    painter->save();
    painter->scale(scale, scale);
    // The painter's font is unknown at the start of a page, so the first text item must set its
    // own.
    m_lastStyle = -1;
    for (const DrawItem &item : page.items()) {
        // Non-text items change the pen, so the next text item has to set its style again.
        if (item.kind != DrawItem::Text)
            m_lastStyle = -1;
        switch (item.kind) {
        case DrawItem::Text:
            drawText(painter, item);
            if (m_markCutText && (item.sides & DrawItem::kTextCut)) {
                painter->save();
                painter->setPen(QPen(QColor(220, 0, 0), 1.0, Qt::DashLine));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(item.rect);
                // The corner mark is at most 6 units and never larger than the box's sides, so the
                // triangle stays within small boxes.
                const double corner = std::min({6.0, item.rect.width(), item.rect.height()});
                const QPointF tip = item.rect.topRight();
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor(220, 0, 0));
                painter->drawPolygon(QPolygonF({tip, tip - QPointF(corner, 0), tip + QPointF(0, corner)}));
                painter->restore();
                m_lastStyle = -1;
            }
            break;
        case DrawItem::Box: {
            // A fully transparent fill is skipped; a box with no sides is then only its fill.
            if (qAlpha(item.fillColor) != 0)
                painter->fillRect(item.rect, QColor::fromRgba(item.fillColor));
            if (item.sides == 0)
                break;
            QPen pen(QColor::fromRgba(item.penColor), item.penWidth);
            // Square caps extend each side line past its ends, so separately drawn sides meet
            // without notched corners.
            pen.setCapStyle(Qt::SquareCap);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            const QRectF &r = item.rect;
            // All four sides go as one rectangle rather than four lines.
            if (item.sides == ReportObject::FrameAll) {
                painter->drawRect(r);
                break;
            }
            if (item.sides & ReportObject::FrameLeft)
                painter->drawLine(r.topLeft(), r.bottomLeft());
            if (item.sides & ReportObject::FrameTop)
                painter->drawLine(r.topLeft(), r.topRight());
            if (item.sides & ReportObject::FrameRight)
                painter->drawLine(r.topRight(), r.bottomRight());
            if (item.sides & ReportObject::FrameBottom)
                painter->drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
        case DrawItem::Line: {
            QPen pen(QColor::fromRgba(item.penColor), item.penWidth);
            painter->setPen(pen);
            // The rect's top-left and bottom-right corners are the line's two ends.
            painter->drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        }
        case DrawItem::Image: {
            // The image is decoded from its bytes on each paint; data that does not decode draws
            // nothing.
            const QImage image = QImage::fromData(item.image);
            if (!image.isNull())
                painter->drawImage(item.rect, image);
            break;
        }
        case DrawItem::Barcode:
            drawBarcode(painter, item);
            break;
        }
    }
    painter->restore();
}

} // namespace lorvan::report
