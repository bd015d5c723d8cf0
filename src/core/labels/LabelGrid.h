#pragma once

#include "core/Result.h"
#include "core/labels/LabelTemplate.h"

namespace lorvan::labels {

// Where one printed label lands: page counted from 0, position from 1 in reading order,
// and the label's top-left corner on the paper in millimetres.
struct LabelSlot {
    qint64 page = 0;
    qint64 position = 1;
    qint64 row = 0;
    int column = 0;
    double leftMm = 0;
    double topMm = 0;

    friend bool operator==(const LabelSlot &, const LabelSlot &) = default;
};

// The grid labels stand in on a sheet: rows from the top margin down, columns from the left margin
// rightwards, each row taking the label height plus the vertical gap (the last row too).
class LabelGrid {
public:
    explicit LabelGrid(const LabelTemplate &labelTemplate);

    // Millimetres from the paper's left / top edge, from the exact sheet where there is one.
    double columnLeft(int column) const;
    double rowTop(qint64 row) const;

    // Trunc(usable height / (label height + gap)). Divided in hundredths of a millimetre as whole
    // numbers, so that a sheet whose rows fill it exactly (7 x 38.1 in 266.7) keeps its last row.
    // A template whose row takes no height, or whose usable height is negative, has no rows.
    int rowsPerPage() const;
    qint64 labelsPerPage() const;

    // The label printed as number labelIndex (from 0) when printing starts at startPosition of the
    // first sheet: the positions before it stay empty, and the labels then fill every position in
    // order, going on at position 1 of each new sheet. This holds for a single label too.
    Result<LabelSlot> slotOf(qint64 labelIndex, qint64 startPosition) const;

private:
    LabelTemplate m_template;
};

} // namespace lorvan::labels
