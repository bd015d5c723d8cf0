#pragma once

#include "core/Result.h"
#include "core/barcode/BarcodeSymbol.h"
#include "core/report/PreparedReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <optional>
#include <vector>

class QPainter;

namespace lorvan::report {

// Paints prepared pages. The same routine serves the preview, the printer and PDF: the caller gives a painter
// whose origin is the paper's top-left corner and the device pixels per report unit.
class PagePainter {
public:
    explicit PagePainter(const PreparedReport &report);

    void paint(QPainter *painter, int pageIndex, double scale);
    void paint(QPainter *painter, const PreparedPage &page, double scale);

    // On screen only: a text cut to fit its box gets a red frame and a corner mark, so that it is
    // seen before anything is printed. Paper and PDF never carry the marks.
    void setMarkCutText(bool on) { m_markCutText = on; }

    // Inner space between a text box's edge and its text, in report units.
    static constexpr double kTextGapX = 2.0;
    static constexpr double kTextGapY = 1.0;

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics{QFont()};
        std::vector<float> charWidths; // Latin and Turkish letters, measured on first use (-1: not yet)
    };
    Face &face(int style, QPainter *painter);
    // The sum of the letters' own widths, a cheap stand-in for the shaped width; -1 when a letter is not cached.
    static double letterWidths(Face &face, const QString &text);
    // The longest run of whole letters from the start (or, with keepEnd, from the end) of the text that
    // is no wider than width.
    static QString fittingPart(const QFontMetricsF &metrics, const QString &text, double width, bool keepEnd);
    void drawText(QPainter *painter, const DrawItem &item);
    // Encoded when first painted; the preview paints a page many times, so recent symbols are kept.
    void drawBarcode(QPainter *painter, const DrawItem &item);

    const PreparedReport &m_report;
    std::vector<std::optional<Face>> m_faces;
    int m_dpi = 0;
    int m_lastStyle = -1; // the painter already holds this style's font and pen
    bool m_markCutText = false;
    QHash<QString, Result<barcode::BarcodeSymbol>> m_symbols; // by symbology and data
};

} // namespace lorvan::report
