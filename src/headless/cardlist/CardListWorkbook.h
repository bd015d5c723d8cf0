#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

namespace lorvan::db {
class Dataset;
class Transaction;
} // namespace lorvan::db

namespace lorvan::app {

// The card list as an Excel 97 workbook: the rows in the order given, the columns given under their
// captions, each value with its type (texts, numbers, dates as dates). Used by "Excel'e Gönder" and by
// the command-line tool, so that both write the same file for the same list.
class CardListWorkbook {
public:
    struct Column {
        QString field;
        QString caption;
        int pixelWidth = 0;
    };

    // The chosen name with its extension replaced by ".xls", or ".xls" added when it has none.
    static QString xlsFileName(const QString &chosen);

    // The columns a list shows before the user changes anything, in their designed order.
    static QList<Column> defaultColumns();

    // The dataset's rows in the grid's first order: full names in Turkish alphabetical order,
    // rows with the same name in the query's order.
    static QList<int> defaultOrder(const db::Dataset &dataset);

    // Writes the rows (dataset row numbers) and columns to path, replacing an existing file only
    // when the new one is complete.
    static Result<void> write(const QString &path, const db::Dataset &dataset, const QList<int> &rows,
                              const QList<Column> &columns);

    // The command-line export: runs the query and writes its rows in the default order and columns.
    // Returns the number of rows written.
    static Result<int> exportQuery(db::Transaction *transaction, const QString &sql, const QString &path);

    static QString sheetName() { return QStringLiteral("Kartlar"); }
};

} // namespace lorvan::app
