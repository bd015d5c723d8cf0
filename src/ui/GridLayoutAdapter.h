#pragma once

#include "core/Result.h"
#include "core/settings/GridLayout.h"

#include <QString>

class QTableView;

namespace lorvan::ui {

// Keeps the columns of a QTableView as the user arranged them: order, hidden columns, widths and
// the sort column. Columns are found by the name the model gives in headerData(section,
// Qt::Horizontal, Qt::UserRole), or the caption when it gives none. Only columns the view has are
// touched; none are created.
class GridLayoutAdapter {
public:
    static settings::GridLayout capture(const QTableView *view);
    // Returns false when there was nothing to apply.
    static bool apply(QTableView *view, const settings::GridLayout &layout);

    static Result<void> save(const QTableView *view, const QString &path);
    // A missing or broken file leaves the view as it is, without a word.
    static bool restore(QTableView *view, const QString &path);

    static QString columnName(const QTableView *view, int logicalIndex);
};

} // namespace lorvan::ui
