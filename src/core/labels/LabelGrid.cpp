/*
 * Maps a label's running number to its page, position and corner on the paper for one template.
 * Every measure comes from the template's sheet in hundredths of a millimetre, so counts and
 * offsets are computed in whole numbers and converted to millimetres last; rowTop is the one step
 * that multiplies in floating point. slotOf depends on rowsPerPage and labelsPerPage, and it
 * refuses templates that TemplateChecks::printable rejects.
 */
#include "core/labels/LabelGrid.h"

#include "core/labels/TemplateChecks.h"

#include <algorithm>
#include <limits>

namespace lorvan::labels {

LabelGrid::LabelGrid(const LabelTemplate &labelTemplate) : m_template(labelTemplate) { }

double LabelGrid::columnLeft(int column) const
{
    const ExactSheet s = m_template.sheet();
    // Example with the defaults: a margin of 700, a label of 6300 and a gap of 300 put column 2 at
    // 700 + 2 × 6600 = 13900, that is 139 mm.
    return ExactSheet::toMillimetres(s.leftMargin + column * (s.labelWidth + s.horizontalGap));
}

double LabelGrid::rowTop(qint64 row) const
{
    const ExactSheet s = m_template.sheet();
    return ExactSheet::toMillimetres(s.topMargin) + double(row) * ExactSheet::toMillimetres(m_template.rowPitch());
}

int LabelGrid::rowsPerPage() const
{
    const ExactSheet s = m_template.sheet();
    const qint64 pitch = s.labelHeight + s.verticalGap;
    if (pitch <= 0)
        return 0;
    const qint64 usable = s.pageHeight - (s.topMargin + s.bottomMargin);
    if (usable < pitch)
        return 0;
    // With the defaults, (29700 - 3000) / 4100 gives 6 rows; the remaining 2100 is too short for a
    // seventh.
    return int(std::min<qint64>(usable / pitch, std::numeric_limits<int>::max()));
}

qint64 LabelGrid::labelsPerPage() const
{
    // No columns means no labels, whatever the rows.
    if (m_template.columnCount <= 0)
        return 0;
    return qint64(rowsPerPage()) * m_template.columnCount;
}

Result<LabelSlot> LabelGrid::slotOf(qint64 labelIndex, qint64 startPosition) const
{
    if (auto printable = TemplateChecks::printable(m_template); !printable)
        return printable.error();
    const qint64 perPage = labelsPerPage();
    // Past this test perPage is at least startPosition, and so at least 1. This keeps the
    // divisions below from dividing by zero and ensures columns is positive.
    if (startPosition < 1 || startPosition > perPage)
        return Error{QStringLiteral("Başlangıç etiketi 1 ile %1 arasında olmalıdır.").arg(perPage), {}};
    if (labelIndex < 0)
        return Error{QStringLiteral("Etiket sırası geçersiz: %1.").arg(labelIndex), {}};

    const qint64 columns = m_template.columnCount;
    // Guards the sum below against passing the qint64 range.
    if (labelIndex > std::numeric_limits<qint64>::max() - startPosition)
        return Error{QStringLiteral("Etiket sırası geçersiz: %1.").arg(labelIndex), {}};
    const qint64 cell = startPosition - 1 + labelIndex;

    LabelSlot slot;
    // Example: 18 labels per page in 3 columns, start 17, label 3: cell 19 gives page 1, position
    // 2, row 0, column 1.
    slot.page = cell / perPage;
    const qint64 onPage = cell % perPage;
    slot.position = onPage + 1;
    slot.row = onPage / columns;
    slot.column = int(onPage % columns);
    slot.leftMm = columnLeft(slot.column);
    slot.topMm = rowTop(slot.row);
    return slot;
}

} // namespace lorvan::labels
