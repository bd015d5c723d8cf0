/*
 * Streams rows into a BIFF8 workbook and writes the whole stream at close. open() prepares an
 * atomically replaced target and two temporary files: cells go through RowBlockWriter into one
 * shared spool, one range per sheet, and texts go into the SharedStringTable. A sheet that reaches
 * MaxRowsPerSheet continues in a numbered sheet that repeats the header and widths. close() lays
 * out the globals, the spooled SST, EXTSST and each sheet's prologue, cells and epilogue in a
 * compound file, then commits; every failure or stop calls discard().
 */
#include "core/xls/WorkbookWriter.h"

#include "core/StopRequest.h"
#include "core/files/AtomicFile.h"
#include "core/xls/CompoundFile.h"
#include "core/xls/RecordBuffer.h"
#include "core/xls/RowBlockWriter.h"
#include "core/xls/SharedStringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>

#include <cmath>

namespace lorvan::xls {

namespace {

// Record types.
constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecInterfaceHdr = 0x00E1;
constexpr quint16 RecMms = 0x00C1;
constexpr quint16 RecInterfaceEnd = 0x00E2;
constexpr quint16 RecWriteAccess = 0x005C;
constexpr quint16 RecCodePage = 0x0042;
constexpr quint16 RecDsf = 0x0161;
constexpr quint16 RecTabId = 0x013D;
constexpr quint16 RecWindowProtect = 0x0019;
constexpr quint16 RecProtect = 0x0012;
constexpr quint16 RecPassword = 0x0013;
constexpr quint16 RecProt4Rev = 0x01AF;
constexpr quint16 RecProt4RevPass = 0x01BC;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecBackup = 0x0040;
constexpr quint16 RecHideObj = 0x008D;
constexpr quint16 RecDateMode = 0x0022;
constexpr quint16 RecPrecision = 0x000E;
constexpr quint16 RecRefreshAll = 0x01B7;
constexpr quint16 RecBookBool = 0x00DA;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecFormat = 0x041E;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecCountry = 0x008C;
constexpr quint16 RecIndex = 0x020B;
constexpr quint16 RecCalcMode = 0x000D;
constexpr quint16 RecCalcCount = 0x000C;
constexpr quint16 RecRefMode = 0x000F;
constexpr quint16 RecIteration = 0x0011;
constexpr quint16 RecDelta = 0x0010;
constexpr quint16 RecSaveRecalc = 0x005F;
constexpr quint16 RecPrintHeaders = 0x002A;
constexpr quint16 RecPrintGridlines = 0x002B;
constexpr quint16 RecGridSet = 0x0082;
constexpr quint16 RecGuts = 0x0080;
constexpr quint16 RecDefaultRowHeight = 0x0225;
constexpr quint16 RecWsBool = 0x0081;
constexpr quint16 RecDefColWidth = 0x0055;
constexpr quint16 RecColInfo = 0x007D;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecWindow2 = 0x023E;

// Cell formats (XF indexes): 0-14 are the style formats every workbook carries.
constexpr quint16 XfGeneral = 15;
constexpr quint16 XfDate = 16;
constexpr quint16 XfDateTime = 17;
constexpr quint16 XfHeader = 18;
constexpr quint16 FmtDate = 164; // the first index for a workbook's own number formats
constexpr quint16 FmtDateTime = 165;
constexpr quint16 FontBold = 5; // font index 4 does not exist in BIFF
constexpr quint8 ErrorNum = 0x24; // #NUM!

constexpr int MaxSheetName = 31;

QString cleanSheetName(const QString &name)
{
    // Characters a sheet name may not hold, and control characters, become underscores, and so
    // does a leading or trailing apostrophe after trimming. The result is cut to 31 characters, so
    // "Q1/Q2 'x'" becomes "Q1_Q2 'x_".
    QString n = name;
    for (QChar &c : n) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    n = n.trimmed();
    if (n.startsWith(QLatin1Char('\'')))
        n[0] = QLatin1Char('_');
    if (n.endsWith(QLatin1Char('\'')))
        n[n.size() - 1] = QLatin1Char('_');
    return n.left(MaxSheetName);
}

void bof(RecordBuffer &r, quint16 kind)
{
    // globals() passes kind 0x0005 and sheetPrologue() passes 0x0010. The other fields are written
    // as fixed values.
    r.begin(RecBof);
    r.u16(0x0600); // BIFF8
    r.u16(kind);
    r.u16(0x0DBB);
    r.u16(0x07CC);
    r.u32(0);
    r.u32(0x00000006);
    r.end();
}

void font(RecordBuffer &r, bool bold)
{
    r.begin(RecFont);
    r.u16(200); // 10 pt
    r.u16(bold ? 0x0001 : 0); // older readers take boldness from here, not from the weight
    r.u16(0x7FFF); // window text colour
    r.u16(bold ? 700 : 400);
    r.u16(0);
    r.u8(0);
    r.u8(2); // swiss
    r.u8(0);
    r.u8(0);
    r.shortString(QStringLiteral("Arial"));
    r.end();
}

void xf(RecordBuffer &r, quint16 fontIndex, quint16 format, bool style, quint8 alignment, quint8 used)
{
    // Each call adds the next XF index, so the call order in globals() decides which XF the
    // constants such as XfGeneral point at.
    r.begin(RecXf);
    r.u16(fontIndex);
    r.u16(format);
    r.u16(style ? 0xFFF5 : 0x0001); // style formats have no parent; cell formats: locked, parent style 0
    r.u8(alignment);
    r.u8(0);
    r.u8(0);
    r.u8(used);
    r.u32(0);
    r.u32(0);
    r.u16(0x20C0); // automatic pattern colours
    r.end();
}

} // namespace

// The spools and the output are set only between a successful open() and the next discard().
struct WorkbookWriter::Private {
    struct Sheet {
        QString name;
        // This is where the sheet's cell bytes start in the shared cell spool; size is how many
        // bytes follow.
        qint64 spoolBegin = 0;
        qint64 size = 0;
        // These DBCELL offsets are relative to spoolBegin and are copied from RowBlockWriter when
        // the sheet is finished.
        QList<qint64> dbCells;
        int firstRow = -1;
        int lastRow = -1;
        int columnEnd = 0;
        // Widths are in characters and keyed by column index. Continuation parts start with a copy
        // of the previous part's map.
        QMap<int, double> widths;
    };

    QString target;
    std::unique_ptr<files::AtomicFile> output; // beside the target; becomes the target on success
    std::unique_ptr<QTemporaryFile> cellSpool;
    std::unique_ptr<SharedStringTable> strings;
    QList<Sheet> sheets;
    bool sheetOpen = false;
    RowBlockWriter rows;
    // This is the next row number on the current sheet; the header, when there is one, is row 0.
    int nextRow = 0;
    QString baseName;
    // part is the number of the current part of baseName, and parts after the first get a " (n)"
    // name.
    int part = 1;
    QStringList header;
    bool hasHeader = false;
    // This counts texts cut to MaxTextLength, and truncatedTexts() reports it.
    int truncated = 0;

    Error error(const QString &message) const { return Error{message, {}}; }
    Error spoolError() const
    {
        return error(QStringLiteral("Geçici dosyaya yazılamadı (disk dolu olabilir); \"%1\" yazılamadı.")
                         .arg(QDir::toNativeSeparators(target)));
    }

    QString uniqueSheetName(const QString &wanted, int firstNumber) const;
    void startSheet(const QString &name);
    bool finishSheet();
    Result<void> continueIfFull();
    Result<void> writeCells(const QList<Cell> &cells, bool isHeader);

    QByteArray globals(const QList<qint64> &sheetPositions) const;
    QByteArray sheetPrologue(const Sheet &sheet, qint64 position) const;
    QByteArray sheetEpilogue(int index) const;
    Result<void> assemble(CompoundFile &file);
    bool copy(QIODevice *from, qint64 begin, qint64 size, CompoundFile &to) const;
};

QString WorkbookWriter::Private::uniqueSheetName(const QString &wanted, int firstNumber) const
{
    auto taken = [this](const QString &n) {
        for (const Sheet &s : sheets) {
            if (s.name.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    // The first part keeps its name when no sheet has it, ignoring case. Later parts, or a clash,
    // try " (2)", " (3)" and so on. Part 2 of "Orders" becomes "Orders (2)", with the base cut so
    // the name stays within 31 characters.
    if (firstNumber <= 1 && !taken(wanted))
        return wanted;
    for (int i = qMax(2, firstNumber);; ++i) {
        const QString suffix = QStringLiteral(" (%1)").arg(i);
        const QString candidate = wanted.left(MaxSheetName - suffix.size()) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

void WorkbookWriter::Private::startSheet(const QString &name)
{
    Sheet s;
    s.name = name;
    // Sheets follow one another in the cell spool, so the current position marks where this one
    // begins.
    s.spoolBegin = cellSpool->pos();
    // Only continuation parts inherit widths. addSheet() sets part back to 1, so a new sheet
    // starts with none.
    if (!sheets.isEmpty() && part > 1)
        s.widths = sheets.last().widths;
    sheets.append(s);
    rows.start(cellSpool.get());
    nextRow = 0;
    sheetOpen = true;
}

bool WorkbookWriter::Private::finishSheet()
{
    if (!sheetOpen)
        return true;
    // This is cleared first, so a second call returns true without touching the row writer again.
    sheetOpen = false;
    const bool ok = rows.finish();
    Sheet &s = sheets.last();
    // The writer's figures are copied here because the next startSheet() resets them.
    s.size = rows.byteSize();
    s.dbCells = rows.dbCellOffsets();
    s.firstRow = rows.firstRow();
    s.lastRow = rows.lastRow();
    s.columnEnd = rows.columnCount();
    return ok;
}

Result<void> WorkbookWriter::Private::continueIfFull()
{
    // nextRow includes the header row, so each part holds at most MaxRowsPerSheet rows, counting
    // its repeated header.
    if (nextRow < MaxRowsPerSheet)
        return success();
    if (!finishSheet())
        return spoolError();
    ++part;
    startSheet(uniqueSheetName(baseName, part));
    if (hasHeader)
        return writeCells({}, true);
    return success();
}

Result<void> WorkbookWriter::Private::writeCells(const QList<Cell> &cells, bool isHeader)
{
    // For the header, the captions are the cells, and the cells argument is ignored.
    const qsizetype count = isHeader ? header.size() : cells.size();
    if (count > MaxColumns) {
        return error(
            QStringLiteral("Bir Excel sayfasında en fazla %1 sütun olabilir; yazılmak istenen satırda %2 sütun var.")
                .arg(MaxColumns)
                .arg(count));
    }
    // The column check comes before beginRow(), so a rejected row leaves nothing in the block.
    rows.beginRow(nextRow);
    for (qsizetype c = 0; c < count; ++c) {
        const Cell cell = isHeader ? Cell::text(header[c]) : Cell();
        const Cell &v = isHeader ? cell : cells[c];
        const int column = int(c);
        switch (v.kind()) {
        // Empty cells write no record, so a row's column span covers only the cells actually
        // written.
        case Cell::Kind::Empty:
            break;
        case Cell::Kind::Text: {
            const QString &t = v.textValue();
            qint64 index;
            if (t.size() > MaxTextLength) {
                ++truncated;
                // Never cut between the two halves of a character outside the BMP.
                const qsizetype keep = t.at(MaxTextLength - 1).isHighSurrogate() ? MaxTextLength - 1 : MaxTextLength;
                index = strings->add(t.left(keep));
            } else {
                index = strings->add(t);
            }
            // -1 from add() means the string spool could not be written.
            if (index < 0)
                return spoolError();
            rows.labelSst(column, isHeader ? XfHeader : XfGeneral, quint32(index));
            break;
        }
        case Cell::Kind::Number:
            // NaN and infinities have no BIFF number form, so they become a #NUM! error cell.
            if (std::isfinite(v.numberValue()))
                rows.number(column, XfGeneral, v.numberValue());
            else
                rows.error(column, XfGeneral, ErrorNum);
            break;
        case Cell::Kind::Date:
            // Date cells already carry a serial number. The XF only picks the display format, and
            // whole days go out in the short RK form.
            rows.number(column, XfDate, v.numberValue());
            break;
        case Cell::Kind::DateTime:
            rows.number(column, XfDateTime, v.numberValue());
            break;
        case Cell::Kind::Boolean:
            rows.boolean(column, XfGeneral, v.boolValue());
            break;
        }
    }
    // Cell writes do not report failure one by one, so the writer's flag is checked once per row.
    if (rows.failed())
        return spoolError();
    // Only a row that was written in full advances nextRow.
    ++nextRow;
    return success();
}

QByteArray WorkbookWriter::Private::globals(const QList<qint64> &sheetPositions) const
{
    RecordBuffer r;
    bof(r, 0x0005);
    r.record16(RecInterfaceHdr, 0x04B0);
    r.record16(RecMms, 0);
    r.record(RecInterfaceEnd, {});
    r.begin(RecWriteAccess);
    const qsizetype accessStart = r.size();
    r.longString(QStringLiteral("Lorvan"));
    // WRITEACCESS is padded with spaces to 112 bytes. The 9-byte string here (2 length, 1 flag, 6
    // characters) gets 103 spaces.
    while (r.size() - accessStart < 112)
        r.u8(0x20);
    r.end();
    r.record16(RecCodePage, 0x04B0); // UTF-16
    r.record16(RecDsf, 0);
    r.begin(RecTabId);
    // There is one tab id per sheet, numbered from 1 in sheet order.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        r.u16(quint16(i + 1));
    r.end();
    r.record16(RecWindowProtect, 0);
    r.record16(RecProtect, 0);
    r.record16(RecPassword, 0);
    r.record16(RecProt4Rev, 0);
    r.record16(RecProt4RevPass, 0);
    r.begin(RecWindow1);
    r.u16(0x0168);
    r.u16(0x001E);
    r.u16(0x3A20);
    r.u16(0x2328);
    r.u16(0x0038);
    r.u16(0);
    r.u16(0);
    r.u16(1);
    r.u16(0x0258);
    r.end();
    r.record16(RecBackup, 0);
    r.record16(RecHideObj, 0);
    r.record16(RecDateMode, 0); // 1900 date system
    r.record16(RecPrecision, 1);
    r.record16(RecRefreshAll, 0);
    r.record16(RecBookBool, 0);
    // The four regular fonts take indexes 0 to 3. Because index 4 is skipped, the fifth record
    // becomes index 5, which is FontBold.
    for (int i = 0; i < 4; ++i)
        font(r, false);
    font(r, true);
    // Formats 164 and 165 hold the date patterns that XfDate and XfDateTime refer to.
    r.begin(RecFormat);
    r.u16(FmtDate);
    r.longString(QStringLiteral("dd.mm.yyyy"));
    r.end();
    r.begin(RecFormat);
    r.u16(FmtDateTime);
    r.longString(QStringLiteral("dd.mm.yyyy hh:mm"));
    r.end();
    // Fifteen style XFs (0 to 14) come first, then the cell XFs 15 to 18 in the order of the
    // constants above.
    xf(r, 0, 0, true, 0x20, 0x00);
    for (int i = 1; i < 15; ++i)
        xf(r, 0, 0, true, 0x20, 0xF4);
    xf(r, 0, 0, false, 0x20, 0x00); // XfGeneral
    xf(r, 0, FmtDate, false, 0x20, 0x04); // XfDate
    xf(r, 0, FmtDateTime, false, 0x20, 0x04); // XfDateTime
    xf(r, FontBold, 0, false, 0x22, 0x18); // XfHeader: bold, centred
    r.begin(RecStyle);
    r.u16(0x8000); // built-in style on XF 0
    r.u8(0); // "Normal"
    r.u8(0xFF);
    r.end();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        r.begin(RecBoundSheet);
        // Each position is the stream offset of that sheet's BOF, always stored in a fixed 4
        // bytes.
        r.u32(quint32(sheetPositions.value(i)));
        r.u8(0); // visible
        r.u8(0); // worksheet
        r.shortString(sheets[i].name);
        r.end();
    }
    r.begin(RecCountry);
    r.u16(90);
    r.u16(90);
    r.end();
    return r.data();
}

QByteArray WorkbookWriter::Private::sheetPrologue(const Sheet &sheet, qint64 position) const
{
    // An empty sheet (lastRow -1) reports rows 0 to 0. Otherwise the end is one past the last row,
    // so rows 0 to 99 give 0 and 100.
    const quint32 firstRow = sheet.lastRow < 0 ? 0 : quint32(sheet.firstRow);
    const quint32 rowEnd = sheet.lastRow < 0 ? 0 : quint32(sheet.lastRow + 1);

    RecordBuffer r;
    bof(r, 0x0010);
    // INDEX needs the positions of the DBCELL records and of DEFCOLWIDTH, which follow it; all of
    // them are known from the record sizes, so it is laid out once with placeholders and then filled.
    const qsizetype indexAt = r.size();
    r.begin(RecIndex);
    // After the record header come: a reserved field, the first row, the row end, the DEFCOLWIDTH
    // position, and then one DBCELL position per block.
    r.u32(0);
    r.u32(firstRow);
    r.u32(rowEnd);
    r.u32(0);
    for (qsizetype i = 0; i < sheet.dbCells.size(); ++i)
        r.u32(0);
    r.end();
    r.record16(RecCalcMode, 1);
    r.record16(RecCalcCount, 100);
    r.record16(RecRefMode, 1);
    r.record16(RecIteration, 0);
    r.begin(RecDelta);
    r.f64(0.001);
    r.end();
    r.record16(RecSaveRecalc, 1);
    r.record16(RecPrintHeaders, 0);
    r.record16(RecPrintGridlines, 0);
    r.record16(RecGridSet, 1);
    r.begin(RecGuts);
    r.u32(0);
    r.u32(0);
    r.end();
    r.begin(RecDefaultRowHeight);
    r.u16(0);
    r.u16(0x00FF);
    r.end();
    r.record16(RecWsBool, 0x04C1);
    // This is the offset of DEFCOLWIDTH inside the prologue; position plus this gives its stream
    // position.
    const qsizetype defColWidthAt = r.size();
    r.record16(RecDefColWidth, 8);
    for (auto it = sheet.widths.cbegin(); it != sheet.widths.cend(); ++it) {
        r.begin(RecColInfo);
        r.u16(quint16(it.key()));
        r.u16(quint16(it.key()));
        // The width is clamped to 0 to 255 characters and rounded, so 12.5 characters gives 3200.
        r.u16(quint16(qBound(0.0, it.value(), 255.0) * 256 + 0.5)); // in 1/256 of a character
        r.u16(XfGeneral);
        r.u16(0);
        r.u16(0);
        r.end();
    }
    r.begin(RecDimensions);
    r.u32(firstRow);
    r.u32(rowEnd);
    r.u16(0);
    // Columns run from 0 up to columnEnd, exclusive, the same way rowEnd works for rows.
    r.u16(quint16(sheet.columnEnd));
    r.u16(0);
    r.end();

    // Only fixed-width fields get patched, so the size does not depend on position. That lets
    // assemble() measure the prologue with a position of 0.
    QByteArray bytes = r.data();
    // The spooled cells follow the prologue directly, so a DBCELL at sheet offset k lies at
    // cellsAt + k.
    const qint64 cellsAt = position + bytes.size();
    auto patch = [&bytes](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // indexAt + 4 skips the record header. +12 is the DEFCOLWIDTH field, and +16 starts the DBCELL
    // array.
    patch(indexAt + 4 + 12, quint32(position + defColWidthAt));
    for (qsizetype i = 0; i < sheet.dbCells.size(); ++i)
        patch(indexAt + 4 + 16 + 4 * i, quint32(cellsAt + sheet.dbCells[i]));
    return bytes;
}

QByteArray WorkbookWriter::Private::sheetEpilogue(int index) const
{
    RecordBuffer r;
    r.begin(RecWindow2);
    r.u16(index == 0 ? 0x06B6 : 0x00B6); // grid, headings, zeros; the first sheet selected
    r.u16(0);
    r.u16(0);
    r.u16(64);
    r.u16(0);
    r.u16(0);
    r.u16(0);
    r.u32(0);
    r.end();
    // EOF closes this sheet's substream.
    r.record(RecEof, {});
    return r.data();
}

bool WorkbookWriter::Private::copy(QIODevice *from, qint64 begin, qint64 size, CompoundFile &to) const
{
    if (!from->seek(begin))
        return false;
    // The copy runs in 1 MiB chunks. A read of 0 or less before size is used up counts as failure.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (size > 0) {
        const qint64 n = from->read(buffer.data(), qMin<qint64>(size, buffer.size()));
        if (n <= 0 || !to.write(buffer.constData(), n))
            return false;
        size -= n;
    }
    return true;
}

Result<void> WorkbookWriter::Private::assemble(CompoundFile &file)
{
    const QString shown = QDir::toNativeSeparators(target);
    auto writeError = [&] {
        return error(QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(shown, file.errorString()));
    };

    // Lay the stream out first: the sheet list at the top holds the sheets' positions.
    RecordBuffer eof;
    eof.record(RecEof, {});
    // BOUNDSHEET positions are fixed width, so the globals can be measured with zeros before the
    // real positions are known.
    const qint64 globalsSize = globals(QList<qint64>(sheets.size(), 0)).size();
    const qint64 sstAt = globalsSize;
    // The SST directly follows the globals, so its stream position is the globals size.
    const QByteArray extSst = strings->extSstRecord(sstAt);
    QList<qint64> positions;
    // Stream order is: globals, the SST with its CONTINUE records, EXTSST, the globals' EOF, then
    // each sheet from BOF to EOF. at adds up the sizes, so each sheet's position is the total of
    // everything before it.
    qint64 at = sstAt + strings->byteSize() + extSst.size() + eof.size();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        positions.append(at);
        at += sheetPrologue(sheets[i], 0).size() + sheets[i].size + sheetEpilogue(int(i)).size();
    }

    const QByteArray head = globals(positions);
    if (!file.write(head.constData(), head.size()))
        return writeError();
    if (!copy(strings->device(), 0, strings->byteSize(), file))
        return file.errorString().isEmpty() ? spoolError() : writeError();
    if (!file.write(extSst.constData(), extSst.size()) || !file.write(eof.data().constData(), eof.size()))
        return writeError();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The prologue is built again with the real position. This changes only the patched INDEX
        // values, not the size counted above.
        const QByteArray prologue = sheetPrologue(sheets[i], positions[i]);
        const QByteArray epilogue = sheetEpilogue(int(i));
        if (!file.write(prologue.constData(), prologue.size()))
            return writeError();
        if (!copy(cellSpool.get(), sheets[i].spoolBegin, sheets[i].size, file))
            return file.errorString().isEmpty() ? spoolError() : writeError();
        if (!file.write(epilogue.constData(), epilogue.size()))
            return writeError();
    }
    return success();
}

WorkbookWriter::WorkbookWriter() : d(std::make_unique<Private>()) { }

// A writer destroyed without close() is discarded, just like a failed one.
WorkbookWriter::~WorkbookWriter() { discard(); }

bool WorkbookWriter::isOpen() const { return d->output != nullptr; }

int WorkbookWriter::truncatedTexts() const { return d->truncated; }

QStringList WorkbookWriter::sheetNames() const
{
    QStringList names;
    for (const Private::Sheet &s : d->sheets)
        names.append(s.name);
    return names;
}

void WorkbookWriter::discard()
{
    d->output.reset(); // removes the half-written file
    // Dropping the QTemporaryFile objects releases the spool files.
    d->cellSpool.reset();
    d->strings.reset();
    d->sheets.clear();
    d->sheetOpen = false;
    d->hasHeader = false;
    d->header.clear();
    d->truncated = 0;
}

Result<void> WorkbookWriter::open(const QString &path)
{
    // Any earlier workbook is discarded first, so a failure below leaves the writer closed.
    discard();
    if (path.trimmed().isEmpty())
        return d->error(QStringLiteral("Excel dosyasının adı boş."));
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (info.isDir())
        return d->error(QStringLiteral("\"%1\" bir klasör; Excel dosyası için bir dosya adı verin.").arg(shown));
    const QFileInfo dir(info.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return d->error(QStringLiteral("\"%1\" klasörü bulunamadı; \"%2\" yazılamadı.").arg(folder, shown));

    d->target = info.absoluteFilePath();
    // The container is written into the temporary file by close(); opening it now tells at once
    // whether the folder takes a file at all.
    auto output = std::make_unique<files::AtomicFile>(info.absoluteFilePath());
    if (!output->open()) {
        // Write permission is checked only after creation fails, to give a clearer message.
        if (!dir.isWritable())
            return d->error(QStringLiteral("\"%1\" klasörüne yazma izni yok; \"%2\" yazılamadı.").arg(folder, shown));
        return d->error(QStringLiteral("\"%1\" dosyası oluşturulamadı: %2").arg(shown, output->errorString()));
    }
    // close() later writes the container through CompoundFile at the temporary path, and commit()
    // then moves it over the target.
    output->device()->close();

    auto cellSpool = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("lorvan-cells-XXXXXX")));
    auto strings = std::make_unique<SharedStringTable>();
    if (!cellSpool->open() || !strings->open())
        return d->error(QStringLiteral("Geçici dosya açılamadı (%1); \"%2\" yazılamadı.")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), shown));
    // The members are set only after every open succeeded, so isOpen() stays false on any error
    // above.
    d->output = std::move(output);
    d->cellSpool = std::move(cellSpool);
    d->strings = std::move(strings);
    return success();
}

Result<void> WorkbookWriter::addSheet(const QString &name)
{
    if (!isOpen())
        return d->error(QStringLiteral("Excel dosyası açık değil."));
    // The previous sheet's last block goes to the shared spool before the new sheet's range
    // begins.
    if (!d->finishSheet())
        return d->spoolError();
    QString clean = cleanSheetName(name);
    // An empty name after cleaning becomes a numbered default; the third sheet gets "Sayfa3".
    if (clean.isEmpty())
        clean = QStringLiteral("Sayfa%1").arg(d->sheets.size() + 1);
    d->baseName = clean;
    d->part = 1;
    // A new sheet starts as part 1 with no header, so its continuation parts never repeat an
    // earlier sheet's header.
    d->hasHeader = false;
    d->header.clear();
    d->startSheet(d->uniqueSheetName(clean, 1));
    return success();
}

void WorkbookWriter::setColumnWidth(int column, double characters)
{
    if (!d->sheetOpen || column < 0 || column >= MaxColumns)
        return;
    // The width applies to the current sheet only. Parts already created keep the widths they
    // copied.
    d->sheets.last().widths.insert(column, characters);
}

Result<void> WorkbookWriter::writeHeader(const QStringList &captions)
{
    if (!isOpen())
        return d->error(QStringLiteral("Excel dosyası açık değil."));
    if (StopRequest::isRequested()) {
        // A stop request abandons the whole workbook, not just this row.
        discard();
        return d->error(StopRequest::stoppedMessage());
    }
    if (!d->sheetOpen) {
        if (Result<void> r = addSheet(QString()); !r)
            return r;
    }
    if (Result<void> r = d->continueIfFull(); !r)
        return r;
    // The old captions are restored if the header row cannot be written, so later parts repeat
    // only a header that was written.
    const QStringList previous = d->header;
    d->header = captions;
    Result<void> r = d->writeCells({}, true);
    if (!r) {
        d->header = previous;
        return r;
    }
    // From now on, each continuation part starts with this header.
    d->hasHeader = true;
    return success();
}

Result<void> WorkbookWriter::writeRow(const QList<Cell> &cells)
{
    if (!isOpen())
        return d->error(QStringLiteral("Excel dosyası açık değil."));
    if (StopRequest::isRequested()) {
        discard();
        return d->error(StopRequest::stoppedMessage());
    }
    // Rows written before any addSheet() go to a default sheet.
    if (!d->sheetOpen) {
        if (Result<void> r = addSheet(QString()); !r)
            return r;
    }
    if (Result<void> r = d->continueIfFull(); !r)
        return r;
    return d->writeCells(cells, false);
}

Result<void> WorkbookWriter::close()
{
    if (!isOpen())
        return d->error(QStringLiteral("Excel dosyası açık değil."));
    if (d->sheets.isEmpty()) {
        // A workbook needs at least one sheet.
        if (Result<void> r = addSheet(QString()); !r)
            return r;
    }
    // The cells, the strings and their counts must all be in the spools before anything is copied
    // into the container.
    if (!d->finishSheet() || !d->strings->finish() || !d->cellSpool->flush()) {
        const Error e = d->spoolError();
        discard();
        return e;
    }

    const QString shown = QDir::toNativeSeparators(d->target);
    const QString temporary = d->output->temporaryPath();
    CompoundFile file;
    // The container goes into the AtomicFile's temporary path, so the target stays untouched until
    // commit().
    if (!file.open(temporary)) {
        const Error e = d->error(QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(shown, file.errorString()));
        discard();
        return e;
    }
    Result<void> written = d->assemble(file);
    // Closing finishes the container, and a failure there is reported like any write failure.
    if (written && !file.close())
        written = d->error(QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(shown, file.errorString()));
    if (!written) {
        discard();
        return written;
    }

    // Synced and renamed over the target in one step: readers see the old file or the new one.
    if (!d->output->commit()) {
        const Error e =
            d->error(QStringLiteral("\"%1\" dosyası yerine yazılamadı: %2").arg(shown, d->output->errorString()));
        discard();
        return e;
    }
    // State is reset after success too, so isOpen() returns false and the writer can be opened
    // again.
    discard();
    return success();
}

} // namespace lorvan::xls
