// Workbooks written by WorkbookWriter, read back by two readers that share no code with it:
// python3-xlrd (cell types and values) and LibreOffice (the cells as a spreadsheet shows them).

#include "core/xls/WorkbookWriter.h"
#include "support/CsvText.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using lorvan::xls::Cell;
using lorvan::xls::WorkbookWriter;

using lorvan::test::parseCsv;

namespace {

using Row = QList<Cell>;

// One workbook in the read-back tests. rows holds only the data, and withHeader adds the header
// captions as row 0 when the expectations are built.
struct Case {
    QString name;
    QString sheet;
    QStringList header;
    QList<Row> rows;
    bool libreOffice = true; // LibreOffice counts days differently before 1 March 1900
};

// Repeats the pattern and cuts it to exactly length characters, so length 3 gives "ĞÜŞ". The
// pattern holds letters outside Latin-1, both quote kinds and a semicolon.
QString turkishText(int length)
{
    const QString pattern = u"ĞÜŞİÖÇ ğüşıöç \"Çift\" 'tek'; "_qs;
    QString s;
    while (s.size() < length)
        s += pattern;
    return s.left(length);
}

// Fills with seed and puts digit i%10 at every seventh position i. For example, length 15 with
// seed 'a' gives "0aaaaaa7aaaaaa4". Every character is Latin-1.
QString latinText(int length, QChar seed)
{
    QString s(length, seed);
    for (int i = 0; i < length; i += 7)
        s[i] = QChar(u'0' + i % 10);
    return s;
}

// Builds the cases again on each call. initTestCase, readBack_data and readBack each call it and
// rely on the same order, since index i names file case<i>.xls and entry i of m_xlrd.
QList<Case> readBackCases()
{
    QList<Case> cases;
    const QDate day(2026, 12, 13);

    // Trailing Cell() values leave empty cells inside and at the end of rows; the column named Boş
    // is empty in every row.
    cases.append(
        {u"types"_qs,
         u"Kartlar"_qs,
         {u"Adı Soyadı"_qs, u"Doğum Tarihi"_qs, u"Kayıt"_qs, u"Tutar"_qs, u"Adet"_qs, u"Aktif"_qs, u"Boş"_qs,
          u"Son"_qs},
         {{Cell::text(u"Ali Veli"_qs), Cell::date(QDate(1980, 2, 29)), Cell::dateTime(QDateTime(day, QTime(10, 30))),
           Cell::number(3.75), Cell::number(42), Cell::boolean(true), Cell(), Cell::text(u"x"_qs)},
          {Cell::text(u"Kalite Ltd."_qs), Cell::date(day), Cell::dateTime(QDateTime(day, QTime(23, 59, 59))),
           Cell::number(-12), Cell::number(536870912), Cell::boolean(false), Cell(), Cell::text(u"y"_qs)},
          {Cell::text(u"3M Türkiye"_qs), Cell(), Cell(), Cell::number(0.1), Cell::number(-536870911), Cell(), Cell(),
           Cell()},
          {Cell::text(u"A1 Market"_qs), Cell::date(QDate(9999, 12, 31)), Cell(), Cell::number(1234567.891),
           Cell::number(0), Cell(), Cell(), Cell::text(u"son"_qs)}}});

    // The second row passes null or invalid variants (empty string, null double, invalid date and
    // datetime) to fromVariant. The text "0123" must come back as text, not as a number.
    cases.append({u"database values"_qs,
                  u"Kartlar"_qs,
                  {u"Adı"_qs, u"No"_qs, u"Oran"_qs, u"Tarih"_qs, u"Kayıt"_qs, u"Evet"_qs, u"Boş"_qs},
                  {{Cell::fromVariant(u"Şule"_qs), Cell::fromVariant(qlonglong(123456)), Cell::fromVariant(2.5),
                    Cell::fromVariant(day), Cell::fromVariant(QDateTime(day, QTime(8, 0))), Cell::fromVariant(true),
                    Cell::fromVariant(QVariant())},
                   {Cell::fromVariant(QString()), Cell::fromVariant(int(-7)),
                    Cell::fromVariant(QVariant(QMetaType(QMetaType::Double))), Cell::fromVariant(QDate()),
                    Cell::fromVariant(QDateTime()), Cell::fromVariant(false), Cell::fromVariant(u"0123"_qs)}}});

    cases.append({u"turkish text and quotes"_qs,
                  u"Türkçe Şİ"_qs,
                  {u"Metin"_qs, u"İkinci"_qs},
                  {{Cell::text(u"ĞÜŞİÖÇ ğüşıöç"_qs), Cell::text(u"ÜÖÇ üöç"_qs)},
                   {Cell::text(u"\"Çift\" tırnak"_qs), Cell::text(u"Tek 'tırnak'"_qs)},
                   {Cell::text(u"virgül, noktalı; virgül"_qs), Cell::text(u"iki\nsatır"_qs)},
                   {Cell::text(u"0123"_qs), Cell::text(u"  boşluklu  "_qs)},
                   {Cell::text(u"ĞÜŞİÖÇ ğüşıöç"_qs), Cell::text(u"ĞÜŞİÖÇ ğüşıöç"_qs)}}});

    // Texts longer than an SST record, in both character widths, and one beyond Excel's limit.
    cases.append({u"long texts"_qs,
                  u"Notlar"_qs,
                  {u"Not"_qs, u"Sonra"_qs},
                  {{Cell::text(turkishText(WorkbookWriter::MaxTextLength)), Cell::text(u"sonra 1"_qs)},
                   {Cell::text(latinText(20000, u'a')), Cell::text(u"sonra 2"_qs)},
                   {Cell::text(turkishText(40000)), Cell::text(u"sonra 3"_qs)},
                   {Cell::text(turkishText(8223)), Cell::text(latinText(8300, u'b'))}}});

    // Thousands of strings of every length, so that string headers and characters meet the record
    // boundaries at every offset; every tenth string repeats an earlier one.
    Case many{u"many strings"_qs, u"Liste"_qs, {u"A"_qs, u"B"_qs}, {}};
    // Lengths cycle through 1..301, and the index is appended so each A value is unique. When i%10
    // is 9, B copies column A of row i-9; for example, row 9 repeats row 0's text.
    for (int i = 0; i < 3000; ++i) {
        const QString a =
            (i % 3 == 0 ? turkishText(i % 301 + 1) : latinText(i % 301 + 1, QChar(u'a' + i % 26))) + QString::number(i);
        const QString b = i % 10 == 9 ? many.rows[i - 9][0].textValue() : u"ş%1"_qs.arg(i);
        many.rows.append({Cell::text(a), Cell::text(b)});
    }
    cases.append(many);

    // Excel's serial numbers before March 1900 count the leap day 1900 did not have.
    cases.append({u"dates around 1900"_qs,
                  u"Tarihler"_qs,
                  {u"Tarih"_qs},
                  {{Cell::date(QDate(1900, 1, 1))},
                   {Cell::date(QDate(1900, 2, 28))},
                   {Cell::date(QDate(1900, 3, 1))},
                   {Cell::date(QDate(1899, 12, 31))},
                   {Cell::dateTime(QDateTime(QDate(1900, 1, 1), QTime(12, 0)))}},
                  false});

    // A sheet with only the header row and no data.
    cases.append({u"header only"_qs, u"Boş Liste"_qs, {u"Adı Soyadı"_qs, u"Ünvanı"_qs}, {}});
    return cases;
}

QString python()
{
    // The Debian package puts xlrd beside the system interpreter.
    return QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs;
}

// Runs read_xls.py on all files in one process and returns its JSON array, one object per file. On
// a five-minute timeout or a non-zero exit, the script's stderr is logged and an empty array is
// returned. rows, a comma-separated list, is passed as --rows when given.
QJsonArray readWithXlrd(const QStringList &files, const QString &rows = QString())
{
    QStringList args{lorvan::test::sourceFolder() + u"/tests/xls/read_xls.py"_qs};
    if (!rows.isEmpty())
        args << u"--rows"_qs << rows;
    args << files;
    QProcess p;
    p.start(python(), args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning().noquote() << "xlrd:" << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// One LibreOffice run converts every sheet of every workbook to "<name>-<sheet>.csv" in outDir.
bool convertWithLibreOffice(const QStringList &files, const QString &outDir, const QString &profileDir)
{
    // A separate profile folder under outDir's parent gives each run its own user installation.
    // The run has a ten-minute limit, and failure is logged and reported as false.
    QProcess p;
    QStringList args{
        u"-env:UserInstallation=file://"_qs + profileDir, u"--headless"_qs, u"--norestore"_qs, u"--convert-to"_qs,
        // comma, double quotes, UTF-8, cells as shown, every sheet
        u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"_qs, u"--outdir"_qs, outDir};
    args << files;
    p.start(u"soffice"_qs, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        qWarning().noquote() << "soffice:" << p.readAllStandardError();
        return false;
    }
    return true;
}

// Texts are expected back cut to MaxTextLength; shorter texts pass unchanged.
QString cutText(const QString &t) { return t.left(WorkbookWriter::MaxTextLength); }

// What xlrd should report for a cell: [type, value] as read_xls.py prints it.
QJsonArray xlrdCell(const Cell &c)
{
    // Serials below 60 count from 1899-12-31 and the rest from 1899-12-30, skipping the fictitious
    // 29 February 1900. Serial 59 gives 1900-02-28 and serial 61 gives 1900-03-01. The fraction
    // becomes milliseconds, so .5 adds 12:00.
    auto iso = [](double serial) {
        // Back from the serial number the way Excel counts, to compare with xlrd's own reading.
        const QDate epoch = serial < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        const qint64 days = qint64(std::floor(serial));
        const qint64 ms = qRound64((serial - double(days)) * 86400000.0);
        return QDateTime(epoch.addDays(days), QTime(0, 0)).addMSecs(ms).toString(Qt::ISODate);
    };
    // Type codes as read_xls.py prints them: 0 empty, 1 text, 2 number, 3 date, 4 boolean, 5
    // error. A non-finite number is expected back as the error #NUM!.
    switch (c.kind()) {
    case Cell::Kind::Empty:
        return {0, u""_qs};
    case Cell::Kind::Text:
        return {1, cutText(c.textValue())};
    case Cell::Kind::Number:
        if (!std::isfinite(c.numberValue()))
            return {5, u"#NUM!"_qs};
        return {2, c.numberValue()};
    case Cell::Kind::Date:
    case Cell::Kind::DateTime:
        return {3, iso(c.numberValue())};
    case Cell::Kind::Boolean:
        return {4, c.boolValue() ? 1 : 0};
    }
    return {};
}

// What LibreOffice shows for a cell under the workbook's formats.
QString shownCell(const Cell &c)
{
    // Uses only the 1899-12-30 epoch; the cases with dates before March 1900 set libreOffice to
    // false and never reach this.
    auto dateTime = [](double serial) {
        const qint64 days = qint64(std::floor(serial));
        const qint64 ms = qRound64((serial - double(days)) * 86400000.0);
        return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0)).addMSecs(ms);
    };
    switch (c.kind()) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Text:
        return cutText(c.textValue());
    case Cell::Kind::Number:
        // Fifteen significant digits without trailing zeros: 0.1 shows "0.1" and 1234567.891 shows
        // "1234567.891".
        return QString::number(c.numberValue(), 'g', 15);
    case Cell::Kind::Date:
        return dateTime(c.numberValue()).toString(u"dd.MM.yyyy"_qs);
    case Cell::Kind::DateTime:
        return dateTime(c.numberValue()).toString(u"dd.MM.yyyy HH:mm"_qs);
    case Cell::Kind::Boolean:
        return c.boolValue() ? u"1"_qs : u"0"_qs;
    }
    return {};
}

QList<Row> withHeader(const Case &c)
{
    Row header;
    for (const QString &caption : c.header)
        header << Cell::text(caption);
    QList<Row> rows{header};
    rows << c.rows;
    return rows;
}

// Calls open, addSheet, the column widths, writeHeader, each writeRow and close in that order, and
// returns the first failing Result. Column c gets width 12+c, which readBack checks.
lorvan::Result<void> writeWorkbook(const QString &path, const QString &sheet, const QStringList &header,
                                   const QList<Row> &rows)
{
    WorkbookWriter w;
    if (auto r = w.open(path); !r)
        return r;
    if (auto r = w.addSheet(sheet); !r)
        return r;
    for (int c = 0; c < header.size(); ++c)
        w.setColumnWidth(c, 12 + c);
    if (auto r = w.writeHeader(header); !r)
        return r;
    for (const Row &row : rows) {
        if (auto r = w.writeRow(row); !r)
            return r;
    }
    return w.close();
}

// A row of the large workbook: ten columns of every kind, different in every row.
Row largeRow(int i)
{
    // Each value derives from i alone, so the check can rebuild any row from its number. Column 3
    // is empty every seventh row, and the phone number pads i%10000 to four digits.
    return {Cell::number(i),
            Cell::text(u"Kişi %1 Şahin"_qs.arg(i)),
            Cell::text(u"Firma %1 A.Ş."_qs.arg(i % 5000)),
            Cell::text(i % 7 == 0 ? QString() : u"İstanbul"_qs),
            Cell::date(QDate(1950, 1, 1).addDays(i % 20000)),
            Cell::dateTime(QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(i % 24, i % 60))),
            Cell::number(i * 1.25),
            Cell::boolean(i % 2 == 0),
            Cell::text(u"0212 555 %1"_qs.arg(i % 10000, 4, 10, QLatin1Char('0'))),
            Cell::text(u"Not: ğüşıöç %1"_qs.arg(i))};
}

QStringList folderEntries(const QString &dir)
{
    // Hidden entries are listed too, so a leftover temporary file beside the workbook would show
    // up in the comparisons.
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TstWorkbookWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readBack_data();
    void readBack();
    void largeWorkbookContinuesOnSecondSheet();
    void sheetNames_data();
    void sheetNames();
    void openErrors_data();
    void openErrors();
    void readOnlyFolder();
    void folderGoneBeforeClose();
    void replacesExistingFile();
    void failureKeepsExistingFile_data();
    void failureKeepsExistingFile();

private:
    // Shared by all tests: case files, csv, profile, large.xls and names.xls all live here.
    QTemporaryDir m_dir;
    QJsonArray m_xlrd; // one entry per case, in the order of readBackCases()
    // Stays false when LibreOffice fails; only readBack rows that need LibreOffice then fail.
    bool m_converted = false;
};

// Writes every case once, then reads all of them in one xlrd run and one LibreOffice run; readBack
// only compares. Cases marked libreOffice false are written and read by xlrd but not converted.
void TstWorkbookWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QStringList files;
    QStringList forLibreOffice;
    const QList<Case> cases = readBackCases();
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QString path = m_dir.filePath(u"case%1.xls"_qs.arg(i));
        const auto written = writeWorkbook(path, c.sheet, c.header, c.rows);
        QVERIFY2(written.ok(), qPrintable(c.name + u": "_qs + written.error().message));
        files << path;
        if (c.libreOffice)
            forLibreOffice << path;
    }
    m_xlrd = readWithXlrd(files);
    QCOMPARE(m_xlrd.size(), files.size());
    QDir(m_dir.path()).mkpath(u"csv"_qs);
    m_converted = convertWithLibreOffice(forLibreOffice, m_dir.filePath(u"csv"_qs), m_dir.filePath(u"profile"_qs));
}

void TstWorkbookWriter::readBack_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> cases = readBackCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].name)) << i;
}

void TstWorkbookWriter::readBack()
{
    QFETCH(int, index);
    const Case c = readBackCases().at(index);
    const QList<Row> expected = withHeader(c);
    // columns is the width of the widest row, header included; shorter rows are padded with empty
    // cells in both comparisons.
    qsizetype columns = 0;
    for (const Row &r : expected)
        columns = qMax(columns, r.size());

    // xlrd: one sheet, the rows in order, each cell with its type.
    const QJsonObject book = m_xlrd.at(index).toObject();
    QVERIFY2(!book.contains(u"error"_qs), qPrintable(book.value(u"error"_qs).toString()));
    const QJsonArray sheets = book.value(u"sheets"_qs).toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets.at(0).toObject();
    QCOMPARE(sheet.value(u"name"_qs).toString(), c.sheet);
    const QJsonArray rows = sheet.value(u"rows"_qs).toArray();
    QCOMPARE(rows.size(), expected.size());
    // The header bold, the column widths as set.
    QJsonObject widths;
    for (qsizetype col = 0; col < c.header.size(); ++col) {
        widths.insert(QString::number(col), 12.0 + double(col));
        // Bold is checked only for non-empty captions, and empty header cells are skipped below as
        // well.
        if (!c.header[col].isEmpty())
            QVERIFY2(sheet.value(u"header_bold"_qs).toArray().at(col).toBool(), qPrintable(c.header[col]));
    }
    QCOMPARE(sheet.value(u"widths"_qs).toObject(), widths);
    for (qsizetype r = 0; r < expected.size(); ++r) {
        const QJsonArray got = rows.at(r).toArray();
        for (qsizetype col = 0; col < columns; ++col) {
            const Cell cell = col < expected[r].size() ? expected[r][col] : Cell();
            // Row 0 is the header and is expected as text carrying the caption, whatever kind the
            // cell has.
            const QJsonArray want = r == 0 ? QJsonArray{1, cell.textValue()} : xlrdCell(cell);
            const QJsonArray have = got.at(col).toArray();
            if (r == 0 && cell.isEmpty())
                continue;
            QVERIFY2(have == want,
                     qPrintable(u"row %1 column %2: xlrd read %3, expected %4"_qs.arg(r).arg(col).arg(
                         QString::fromUtf8(QJsonDocument(have).toJson(QJsonDocument::Compact)).left(200),
                         QString::fromUtf8(QJsonDocument(want).toJson(QJsonDocument::Compact)).left(200))));
        }
    }

    // LibreOffice: the same rows, as shown under the workbook's number and date formats.
    if (!c.libreOffice)
        return;
    QVERIFY2(m_converted, "LibreOffice could not convert the workbooks");
    // The csv name follows the converter's "<name>-<sheet>.csv" pattern, with the sheet name as
    // written.
    QFile csv(m_dir.filePath(u"csv/case%1-%2.csv"_qs.arg(index).arg(c.sheet)));
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
    const QList<QStringList> shown = parseCsv(QString::fromUtf8(csv.readAll()));
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        QStringList want;
        for (qsizetype col = 0; col < columns; ++col)
            want << (col < expected[r].size() ? shownCell(expected[r][col]) : QString());
        QCOMPARE(shown[r], want);
    }
}

void TstWorkbookWriter::largeWorkbookContinuesOnSecondSheet()
{
    const int total = 100000;
    const QString path = m_dir.filePath(u"large.xls"_qs);
    const QStringList header{u"No"_qs,           u"Adı Soyadı"_qs, u"Ünvanı"_qs, u"Şehir"_qs,   u"Doğum Tarihi"_qs,
                             u"Kayıt Tarihi"_qs, u"Tutar"_qs,      u"Aktif"_qs,  u"Telefon"_qs, u"Not"_qs};
    {
        WorkbookWriter w;
        QVERIFY(w.open(path).ok());
        QVERIFY(w.addSheet(u"Kartlar"_qs).ok());
        QVERIFY(w.writeHeader(header).ok());
        for (int i = 0; i < total; ++i)
            QVERIFY(w.writeRow(largeRow(i)).ok());
        const auto closed = w.close();
        QVERIFY2(closed.ok(), qPrintable(closed.error().message));
    }

    // A sheet holds the header and 65,535 rows; the rest continue under the same header.
    const int firstSheetRows = WorkbookWriter::MaxRowsPerSheet - 1;
    // Sheet row numbers, 0 being the header. The last two, 34464 and 34465, reach the end of the
    // second sheet, while 65534 and 65535 reach the end of the first. Spots beyond a sheet's row
    // count are skipped.
    const QList<int> spots{0, 1, 2, 31, 32, 33, 4097, 65534, 65535, total - firstSheetRows - 1, total - firstSheetRows};
    QStringList spotText;
    for (int s : spots)
        spotText << QString::number(s);
    // With --rows, the script returns only these rows, in this order, so k walks them in step with
    // spots.
    const QJsonArray books = readWithXlrd({path}, spotText.join(u','));
    QCOMPARE(books.size(), 1);
    const QJsonArray sheets = books.at(0).toObject().value(u"sheets"_qs).toArray();
    QCOMPARE(sheets.size(), 2);
    const QStringList names{u"Kartlar"_qs, u"Kartlar (2)"_qs};
    const QList<int> rowCounts{WorkbookWriter::MaxRowsPerSheet, total - firstSheetRows + 1};
    for (int s = 0; s < 2; ++s) {
        const QJsonObject sheet = sheets.at(s).toObject();
        QCOMPARE(sheet.value(u"name"_qs).toString(), names[s]);
        QCOMPARE(sheet.value(u"nrows"_qs).toInt(), rowCounts[s]);
        QCOMPARE(sheet.value(u"ncols"_qs).toInt(), header.size());
        const QJsonArray rows = sheet.value(u"rows"_qs).toArray();
        int k = 0;
        for (int spot : spots) {
            if (spot >= rowCounts[s])
                continue;
            const QJsonArray got = rows.at(k++).toArray();
            if (spot == 0) {
                for (int col = 0; col < header.size(); ++col)
                    QCOMPARE(got.at(col).toArray(), (QJsonArray{1, header[col]}));
                continue;
            }
            // Maps a sheet row to its largeRow number: sheet 1, spot 1 gives 65535, the first row
            // that did not fit on sheet 0.
            const int i = s * firstSheetRows + spot - 1;
            const Row want = largeRow(i);
            for (int col = 0; col < want.size(); ++col)
                QVERIFY2(got.at(col).toArray() == xlrdCell(want[col]),
                         qPrintable(u"sheet %1 row %2 column %3"_qs.arg(s).arg(spot).arg(col)));
        }
    }
}

void TstWorkbookWriter::sheetNames_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("plain") << QStringList{u"Kartlar"_qs, u"Ajanda"_qs} << QStringList{u"Kartlar"_qs, u"Ajanda"_qs};
    QTest::newRow("characters Excel refuses")
        << QStringList{u"a/b:c*d?e[f]g\\h"_qs} << QStringList{u"a_b_c_d_e_f_g_h"_qs};
    QTest::newRow("quotes at the ends") << QStringList{u"'Notlar'"_qs} << QStringList{u"_Notlar_"_qs};
    QTest::newRow("cut to 31") << QStringList{u"Çok uzun bir sayfa adı, otuz bir harften uzun"_qs}
                               << QStringList{u"Çok uzun bir sayfa adı, otuz bi"_qs};
    // "liste" is expected to clash with "Liste" and gets " (2)", while "LİSTE" is expected to be
    // kept as given.
    QTest::newRow("same name in other case")
        << QStringList{u"Liste"_qs, u"LİSTE"_qs, u"liste"_qs} << QStringList{u"Liste"_qs, u"LİSTE"_qs, u"liste (2)"_qs};
    // The base is cut so that the suffix still fits in 31 characters: 27 characters plus " (2)".
    QTest::newRow("duplicate of a 31-character name")
        << QStringList{u"abcdefghijklmnopqrstuvwxyz01234"_qs, u"abcdefghijklmnopqrstuvwxyz01234"_qs}
        << QStringList{u"abcdefghijklmnopqrstuvwxyz01234"_qs, u"abcdefghijklmnopqrstuvwxyz0 (2)"_qs};
    // An empty or blank name is expected to become Sayfa plus the sheet's position.
    QTest::newRow("empty") << QStringList{QString(), u"  "_qs} << QStringList{u"Sayfa1"_qs, u"Sayfa2"_qs};
}

// Each sheet gets a row holding its own name.
void TstWorkbookWriter::sheetNames()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, written);
    const QString path = m_dir.filePath(u"names.xls"_qs);
    WorkbookWriter w;
    QVERIFY(w.open(path).ok());
    for (const QString &name : given) {
        QVERIFY(w.addSheet(name).ok());
        QVERIFY(w.writeRow({Cell::text(name)}).ok());
    }
    QVERIFY(w.close().ok());
    const QJsonArray books = readWithXlrd({path});
    QCOMPARE(books.size(), 1);
    QStringList names;
    for (const QJsonValue &s : books.at(0).toObject().value(u"sheets"_qs).toArray())
        names << s.toObject().value(u"name"_qs).toString();
    QCOMPARE(names, written);
}

void TstWorkbookWriter::openErrors_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder missing") << u"yok/liste.xls"_qs << u"klasörü bulunamadı"_qs;
    QTest::newRow("folder is a file") << u"dosya.txt/liste.xls"_qs << u"klasörü bulunamadı"_qs;
    QTest::newRow("target is a folder") << u"klasor"_qs << u"bir klasör"_qs;
    QTest::newRow("no name") << QString() << u"adı boş"_qs;
}

// A failed open must leave the writer closed, make later writeRow and close fail too, and leave
// nothing new in the folder.
void TstWorkbookWriter::openErrors()
{
    QFETCH(QString, relative);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"klasor"_qs));
    QFile file(dir.filePath(u"dosya.txt"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    WorkbookWriter w;
    // An empty relative path is passed as an empty path, not as the folder itself.
    const auto opened = w.open(relative.isEmpty() ? QString() : dir.filePath(relative));
    QVERIFY(!opened.ok());
    QVERIFY2(opened.error().message.contains(message), qPrintable(opened.error().message));
    QVERIFY(!w.isOpen());
    QVERIFY(!w.writeRow({Cell::text(u"a"_qs)}).ok());
    QVERIFY(!w.close().ok());
    QCOMPARE(folderEntries(dir.path()), (QStringList{u"dosya.txt"_qs, u"klasor"_qs}));
}

void TstWorkbookWriter::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"salt-okunur"_qs);
    QVERIFY(QDir().mkpath(folder));
    const lorvan::test::ReadOnlyFolder readOnly(folder);
    QVERIFY(readOnly.isReadOnly());

    WorkbookWriter w;
    const auto opened = w.open(folder + u"/liste.xls"_qs);
    QVERIFY(!opened.ok());
    QVERIFY2(opened.error().message.contains(u"klasörüne yazma izni yok"_qs), qPrintable(opened.error().message));
}

// The folder is removed after open and after rows are written. close must then fail with the file
// name in its message, and must not create the folder again.
void TstWorkbookWriter::folderGoneBeforeClose()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"alt"_qs);
    QVERIFY(QDir().mkpath(folder));
    WorkbookWriter w;
    QVERIFY(w.open(folder + u"/liste.xls"_qs).ok());
    QVERIFY(w.writeHeader({u"Adı Soyadı"_qs}).ok());
    QVERIFY(w.writeRow({Cell::text(u"Ali Veli"_qs)}).ok());
    QVERIFY(QDir(folder).removeRecursively());
    const auto closed = w.close();
    QVERIFY(!closed.ok());
    QVERIFY2(closed.error().message.contains(u"liste.xls\" dosyası yazılamadı"_qs), qPrintable(closed.error().message));
    QVERIFY(!QFileInfo::exists(folder));
}

// Writing the same path twice must leave only the second workbook and no other entries. The file
// must also be readable by others.
void TstWorkbookWriter::replacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"liste.xls"_qs);
    QVERIFY(writeWorkbook(path, u"Eski"_qs, {u"A"_qs}, {{Cell::text(u"1"_qs)}, {Cell::text(u"2"_qs)}}).ok());
    QVERIFY(writeWorkbook(path, u"Yeni"_qs, {u"B"_qs}, {{Cell::number(3)}}).ok());
    const QJsonArray books = readWithXlrd({path});
    QCOMPARE(books.size(), 1);
    const QJsonObject sheet = books.at(0).toObject().value(u"sheets"_qs).toArray().at(0).toObject();
    QCOMPARE(sheet.value(u"name"_qs).toString(), u"Yeni"_qs);
    QCOMPARE(sheet.value(u"rows"_qs).toArray(),
             (QJsonArray{QJsonArray{QJsonArray{1, u"B"_qs}}, QJsonArray{QJsonArray{2, 3}}}));
    QCOMPARE(folderEntries(dir.path()), QStringList{u"liste.xls"_qs});
    QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther));
}

void TstWorkbookWriter::failureKeepsExistingFile_data()
{
    QTest::addColumn<bool>("tooManyColumns");
    QTest::newRow("writer dropped before close") << false;
    QTest::newRow("row wider than a sheet") << true;
}

// Each row leaves the writer without a successful close, either dropped or after a refused row.
// The old bytes must still be in the file, and no other entry may be left beside it.
void TstWorkbookWriter::failureKeepsExistingFile()
{
    QFETCH(bool, tooManyColumns);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"liste.xls"_qs);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("eski içerik");
    old.close();
    {
        WorkbookWriter w;
        QVERIFY(w.open(path).ok());
        QVERIFY(w.writeHeader({u"A"_qs}).ok());
        if (tooManyColumns) {
            // One column more than MaxColumns; the writer must refuse the row and name the column
            // limit in its message.
            const auto written = w.writeRow(Row(WorkbookWriter::MaxColumns + 1, Cell::number(1)));
            QVERIFY(!written.ok());
            QVERIFY2(written.error().message.contains(u"en fazla 256 sütun"_qs), qPrintable(written.error().message));
        } else {
            QVERIFY(w.writeRow({Cell::number(1)}).ok());
        }
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("eski içerik"));
    QCOMPARE(folderEntries(dir.path()), QStringList{u"liste.xls"_qs});
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstWorkbookWriter)
#include "tst_workbookwriter.moc"
