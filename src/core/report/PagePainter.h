#pragma once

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

    // Inner space between a text box's edge and its text, in report units.
    static constexpr double kTextGapX = 2.0;
    static constexpr double kTextGapY = 1.0;

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics{QFont()};
    };
    const Face &face(int style, QPainter *painter);
    void drawText(QPainter *painter, const DrawItem &item);

    const PreparedReport &m_report;
    std::vector<std::optional<Face>> m_faces;
    int m_dpi = 0;
};

} // namespace lorvan::report
