/*
 * Stores a page's paper size, orientation and margins in millimetres, and its bands in design
 * order. printedPaperSize applies orientation at print time: the designed size is kept as entered,
 * and landscape swaps it so the longer side lies across.
 */
#include "core/report/ReportPage.h"

#include <algorithm>

namespace lorvan::report {

ReportPage::ReportPage(const QString &name) : m_name(name) { }

void ReportPage::setPaperSize(double widthMm, double heightMm)
{
    m_paperWidth = widthMm;
    m_paperHeight = heightMm;
}

QSizeF ReportPage::printedPaperSize() const
{
    // Both sides are sorted by length, so landscape works whichever way round the size was
    // entered.
    const double shorter = std::min(m_paperWidth, m_paperHeight);
    const double longer = std::max(m_paperWidth, m_paperHeight);
    // A4 as 210×297 in landscape gives 297×210.
    if (m_orientation == Orientation::Landscape)
        return {longer, shorter};
    // Portrait returns the size exactly as designed, even when it is wider than tall.
    return {m_paperWidth, m_paperHeight};
}

void ReportPage::setMargins(double left, double top, double right, double bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
}

ReportBand *ReportPage::findBand(const QString &name)
{
    for (ReportBand &band : m_bands) {
        if (band.name().compare(name, Qt::CaseInsensitive) == 0)
            return &band;
    }
    return nullptr;
}

ReportBand &ReportPage::addBand(ReportBand band)
{
    m_bands.push_back(std::move(band));
    // The returned reference is invalidated by a later addBand.
    return m_bands.back();
}

} // namespace lorvan::report
