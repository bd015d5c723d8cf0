/*
 * Exports a card query to a one-sheet .xls workbook. exportQuery opens a Dataset on the SQL,
 * orders its rows with defaultOrder, takes defaultColumns and hands all three to write. write puts
 * out the header and then one row per listed index through xls::WorkbookWriter. Columns are
 * matched to dataset fields by name, and their pixel widths become character widths.
 */
#include "headless/cardlist/CardListWorkbook.h"

#include "core/text/Turkish.h"
#include "core/xls/WorkbookWriter.h"
#include "db/Dataset.h"
#include "headless/cardlist/CardColumns.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <vector>

namespace lorvan::app {

namespace {

// About seven pixels of the grid's font make one character of the workbook's default font.
constexpr double kPixelsPerCharacter = 7.0;

xls::Cell cellFor(const QVariant &value)
{
    // Dialect 1 dates carry a time; a date without one is shown as a plain date.
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // For example, 1970-03-14 00:00 becomes a date cell, while 1970-03-14 09:30 stays a
        // date-time; other types go straight to fromVariant.
        if (dt.isValid() && dt.time() == QTime(0, 0))
            return xls::Cell::date(dt.date());
    }
    return xls::Cell::fromVariant(value);
}

} // namespace

// Whatever extension was chosen is replaced: "out/list.csv" gives "out/list.xls" and "list" gives
// "list.xls". ".hidden" has its dot at 0, so it keeps it and gives ".hidden.xls". The folder part
// is kept as typed.
QString CardListWorkbook::xlsFileName(const QString &chosen)
{
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = chosen.left(chosen.size() - name.size());
    return folder + base + QStringLiteral(".xls");
}

QList<CardListWorkbook::Column> CardListWorkbook::defaultColumns()
{
    // Only the columns shown at first, in table order, with a width of 0 already turned into 100.
    QList<Column> out;
    for (const CardColumn &c : CardColumns::all())
        if (c.shownAtFirst)
            out.append({c.field, c.caption, CardColumns::pixelWidth(c)});
    return out;
}

QList<int> CardListWorkbook::defaultOrder(const db::Dataset &dataset)
{
    // Sorts row indexes and reads each name once into a vector. The sort is stable, so equal names
    // keep the query's order; without an ADI_SOYADI field all names are empty and the query's
    // order stays.
    const int n = dataset.rowCount();
    const int column = dataset.fieldIndex(CardColumns::nameField());
    std::vector<QString> names(size_t(std::max(n, 0)));
    if (column >= 0)
        for (int r = 0; r < n; ++r)
            names[size_t(r)] = dataset.value(r, column).toString();
    QList<int> rows(n);
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
                     [&names](int a, int b) { return text::Turkish::compare(names[size_t(a)], names[size_t(b)]) < 0; });
    return rows;
}

Result<void> CardListWorkbook::write(const QString &path, const db::Dataset &dataset, const QList<int> &rows,
                                     const QList<Column> &columns)
{
    xls::WorkbookWriter writer;
    if (auto r = writer.open(path); !r)
        return r;
    if (auto r = writer.addSheet(sheetName()); !r)
        return r;

    QStringList captions;
    QList<int> datasetColumns;
    // A column with no matching field gets index -1 and is written empty. 200 pixels give 200/7 ≈
    // 28.6 characters and 25 give 3.57; anything under 14 pixels is raised to 2.
    for (int i = 0; i < columns.size(); ++i) {
        captions << columns.at(i).caption;
        datasetColumns << dataset.fieldIndex(columns.at(i).field);
        if (columns.at(i).pixelWidth > 0)
            writer.setColumnWidth(i, std::max(2.0, columns.at(i).pixelWidth / kPixelsPerCharacter));
    }
    if (auto r = writer.writeHeader(captions); !r)
        return r;

    // One row buffer is reused, and every cell in it is overwritten for each row.
    QList<xls::Cell> cells(columns.size());
    for (int row : rows) {
        for (int i = 0; i < datasetColumns.size(); ++i)
            cells[i] = datasetColumns.at(i) >= 0 ? cellFor(dataset.value(row, datasetColumns.at(i))) : xls::Cell();
        if (auto r = writer.writeRow(cells); !r)
            return r;
    }
    return writer.close();
}

Result<int> CardListWorkbook::exportQuery(db::Transaction *transaction, const QString &sql, const QString &path)
{
    // Returns the number of rows written, the header not counted.
    db::Dataset dataset(transaction);
    dataset.setSelectSql(sql);
    if (auto opened = dataset.open(); !opened)
        return opened.error();
    const QList<int> rows = defaultOrder(dataset);
    if (auto written = write(path, dataset, rows, defaultColumns()); !written)
        return written.error();
    return int(rows.size());
}

} // namespace lorvan::app
