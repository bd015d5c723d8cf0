#pragma once

#include "core/Result.h"
#include "core/xls/Cell.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace lorvan::xls {

// Writes an Excel 97 workbook (.xls, BIFF8) row by row:
//
//     WorkbookWriter w;
//     w.open(path); w.addSheet("Kartlar"); w.setColumnWidth(0, 30);
//     w.writeHeader({"Adı Soyadı", ...}); for (...) w.writeRow({Cell::text(...), ...});
//     w.close();
//
// Rows go to temporary files as they come, so a large list does not sit in memory; the workbook is
// assembled by close() into a temporary file beside the target, which then replaces the target.
// Until close() succeeds an existing file stays as it was. A sheet holds at most 65,536 rows; the
// rows after that continue on a new sheet named "<name> (2)", "<name> (3)"…, under the same header.
class WorkbookWriter {
public:
    static constexpr int MaxRowsPerSheet = 65536;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;

    WorkbookWriter();
    ~WorkbookWriter(); // an unclosed workbook is discarded
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Checks that the file can be written (its folder exists and takes new files) and starts the workbook.
    Result<void> open(const QString &path);
    // Starts a new sheet. Characters Excel refuses in sheet names become "_", names are cut to 31
    // characters and a name already used gets a number.
    Result<void> addSheet(const QString &name);
    // Width of a column of the current sheet in characters of the default font.
    void setColumnWidth(int column, double characters);
    // The captions, bold, as the next row; repeated at the top of continuation sheets.
    Result<void> writeHeader(const QStringList &captions);
    // The next row. Texts longer than Excel's 32,767 characters are cut (see truncatedTexts()).
    Result<void> writeRow(const QList<Cell> &cells);
    // Finishes the workbook and puts it in place of the target. Either way the writer is closed
    // afterwards; after a failure the target is as it was and nothing half-written is left beside it.
    Result<void> close();
    // Drops the workbook; the target is left untouched.
    void discard();

    bool isOpen() const;
    int truncatedTexts() const;
    // The names of the sheets written so far, continuation sheets included.
    QStringList sheetNames() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lorvan::xls
