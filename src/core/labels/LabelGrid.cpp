#include "core/labels/LabelGrid.h"

#include "core/labels/TemplateChecks.h"

#include <cmath>
#include <limits>

namespace lorvan::labels {

LabelGrid::LabelGrid(const LabelTemplate &labelTemplate) : m_template(labelTemplate) { }

qint64 LabelGrid::columnLeft(int column) const
{
    return qint64(m_template.leftMargin) + column * (qint64(m_template.labelWidth) + m_template.horizontalGap);
}

qint64 LabelGrid::rowTop(qint64 row) const { return qint64(m_template.topMargin) + row * m_template.rowPitch(); }

int LabelGrid::rowsPerPage() const
{
    const qint64 pitch = m_template.rowPitch();
    if (pitch <= 0)
        return 0;
    const double usable =
        double(m_template.pageHeight) - (double(m_template.topMargin) + double(m_template.bottomMargin));
    const double rows = std::trunc(usable / double(pitch));
    if (rows <= 0.0)
        return 0;
    if (rows >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(rows);
}

qint64 LabelGrid::labelsPerPage() const
{
    if (m_template.columnCount <= 0)
        return 0;
    return qint64(rowsPerPage()) * m_template.columnCount;
}

Result<LabelSlot> LabelGrid::slotOf(qint64 labelIndex, qint64 startPosition) const
{
    if (auto printable = TemplateChecks::printable(m_template); !printable)
        return printable.error();
    const qint64 perPage = labelsPerPage();
    if (startPosition < 1 || startPosition > perPage)
        return Error{QStringLiteral("Başlangıç etiketi 1 ile %1 arasında olmalıdır.").arg(perPage), {}};
    if (labelIndex < 0)
        return Error{QStringLiteral("Etiket sırası geçersiz: %1.").arg(labelIndex), {}};

    const qint64 columns = m_template.columnCount;
    if (labelIndex > std::numeric_limits<qint64>::max() - startPosition)
        return Error{QStringLiteral("Etiket sırası geçersiz: %1.").arg(labelIndex), {}};
    const qint64 cell = startPosition - 1 + labelIndex;

    LabelSlot slot;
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
