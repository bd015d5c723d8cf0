// Exporting 100,000 rows of 10 mixed columns to .xls, against writing the same cells as CSV in
// the same run. Prints "ratio <xls time / csv time>" as its last line.
#include "core/xls/WorkbookWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

using lorvan::xls::Cell;
using lorvan::xls::WorkbookWriter;

namespace {

constexpr int RowCount = 100000;
constexpr int Runs = 3;

using Row = QList<Cell>;

// Ten captions: both writers put them first, and the XLS side sets one column width per caption.
const QStringList header{QStringLiteral("No"),    QStringLiteral("Adı Soyadı"),   QStringLiteral("Ünvanı"),
                         QStringLiteral("Şehir"), QStringLiteral("Doğum Tarihi"), QStringLiteral("Kayıt Tarihi"),
                         QStringLiteral("Tutar"), QStringLiteral("Aktif"),        QStringLiteral("Telefon"),
                         QStringLiteral("Not")};

// Each cell is derived from the row index alone, so every run writes the same data. At i = 9 the
// town is empty (every ninth row, row 0 included). At i = 10 it is towns[10 % 6] = "Çanakkale".
// The phone number is zero-padded to four digits, so i = 7 gives "0212 555 0007". The quoted word
// in the note takes the CSV quoting path on every row.
QList<Row> makeRows()
{
    static const QStringList towns{QStringLiteral("İstanbul"),  QStringLiteral("Ankara"),
                                   QStringLiteral("İzmir"),     QStringLiteral("Muğla"),
                                   QStringLiteral("Çanakkale"), QStringLiteral("Eskişehir")};
    QList<Row> rows;
    rows.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        rows.append({Cell::number(i + 1), Cell::text(QStringLiteral("Kişi %1 Şahinoğlu").arg(i)),
                     Cell::text(QStringLiteral("Firma %1 Ltd. Şti.").arg(i % 5000)),
                     i % 9 == 0 ? Cell() : Cell::text(towns[i % towns.size()]),
                     Cell::date(QDate(1950, 1, 1).addDays(i % 20000)),
                     Cell::dateTime(QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(i % 24, i % 60))),
                     Cell::number(i * 1.25), Cell::boolean(i % 2 == 0),
                     Cell::text(QStringLiteral("0212 555 %1").arg(i % 10000, 4, 10, QLatin1Char('0'))),
                     Cell::text(QStringLiteral("Görüşme notu: ğüşıöç \"önemli\" %1").arg(i))});
    }
    return rows;
}

// The CSV baseline: the same cells, as text a spreadsheet would read back, through a buffered file.
QByteArray csvField(const Cell &c)
{
    // An empty cell gives an empty field, which leaves two commas side by side in the line.
    switch (c.kind()) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Text: {
        QByteArray t = c.textValue().toUtf8();
        // Only text holding a comma, a quote or a newline is quoted, with its inner quotes
        // doubled. So "Firma 5 Ltd. Şti." stays bare, and the note becomes "Görüşme notu: ğüşıöç
        // ""önemli"" 3" inside outer quotes.
        if (t.contains(',') || t.contains('"') || t.contains('\n')) {
            t.replace("\"", "\"\"");
            t = '"' + t + '"';
        }
        return t;
    }
    case Cell::Kind::Number:
        // Fifteen significant digits with 'g' print 3 × 1.25 as "3.75", with no trailing zeros.
        return QByteArray::number(c.numberValue(), 'g', 15);
    case Cell::Kind::Date:
    case Cell::Kind::DateTime: {
        // Formatted by hand: the baseline should cost what writing the text costs, not Qt's date formatting.
        const double serial = c.numberValue();
        const qint64 days = qint64(serial);
        int y, m, d;
        QDate(1899, 12, 30).addDays(days).getDate(&y, &m, &d);
        // "dd.mm.yyyy" takes 10 characters and " hh:mm" 6 more, so the text fits in 32 bytes with
        // its terminator.
        char text[32];
        int n = std::snprintf(text, sizeof text, "%02d.%02d.%04d", d, m, y);
        if (c.kind() == Cell::Kind::DateTime) {
            const qint64 minutes = qRound64((serial - double(days)) * 1440.0);
            n += std::snprintf(text + n, sizeof text - n, " %02d:%02d", int(minutes / 60), int(minutes % 60));
        }
        return QByteArray(text, n);
    }
    case Cell::Kind::Boolean:
        return c.boolValue() ? "1" : "0";
    }
    return {};
}

bool writeCsv(const QString &path, const QList<Row> &rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer;
    // Lines collect in one 1 MiB buffer. Once it passes 1,044,480 bytes (1 MiB less 4096), it is
    // written out and cleared, so it seldom has to grow.
    buffer.reserve(1 << 20);
    auto line = [&](const Row &row) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c)
                buffer.append(',');
            buffer.append(csvField(row[c]));
        }
        buffer.append('\n');
        if (buffer.size() > (1 << 20) - 4096) {
            f.write(buffer);
            buffer.clear();
        }
    };
    Row captions;
    for (const QString &h : header)
        captions.append(Cell::text(h));
    line(captions);
    for (const Row &row : rows)
        line(row);
    // The last partial buffer is written here; the flush result is what the caller sees.
    f.write(buffer);
    return f.flush();
}

bool writeXls(const QString &path, const QList<Row> &rows)
{
    // The calls run in order: open, add sheet, set column widths, header, rows, close. The first
    // failing step prints its message and returns false.
    WorkbookWriter w;
    auto fail = [](const lorvan::Error &e) {
        std::fprintf(stderr, "xls: %s\n", qPrintable(e.message));
        return false;
    };
    if (auto r = w.open(path); !r)
        return fail(r.error());
    if (auto r = w.addSheet(QStringLiteral("Kartlar")); !r)
        return fail(r.error());
    for (int c = 0; c < header.size(); ++c)
        w.setColumnWidth(c, 14);
    if (auto r = w.writeHeader(header); !r)
        return fail(r.error());
    for (const Row &row : rows) {
        if (auto r = w.writeRow(row); !r)
            return fail(r.error());
    }
    if (auto r = w.close(); !r)
        return fail(r.error());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QList<Row> rows = makeRows();
    const QString xlsPath = dir.filePath(QStringLiteral("liste.xls"));
    const QString csvPath = dir.filePath(QStringLiteral("liste.csv"));

    double bestCsv = std::numeric_limits<double>::max();
    double bestXls = std::numeric_limits<double>::max();
    QElapsedTimer timer;
    // Both writers overwrite the same two files on every run, and the lowest time of each side is
    // kept on its own.
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        if (!writeCsv(csvPath, rows))
            return 1;
        const double csv = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        if (!writeXls(xlsPath, rows))
            return 1;
        const double xls = double(timer.nsecsElapsed()) / 1e6;
        bestCsv = std::min(bestCsv, csv);
        bestXls = std::min(bestXls, xls);
        std::printf("run %d: csv %.1f ms, xls %.1f ms\n", run + 1, csv, xls);
    }
    std::printf("rows %d, columns %lld\n", RowCount, static_cast<long long>(header.size()));
    // The sizes come from the files of the last run, converted from bytes at 1048576 per MB.
    std::printf("csv %.1f MB, best %.1f ms\n", QFileInfo(csvPath).size() / 1048576.0, bestCsv);
    std::printf("xls %.1f MB, best %.1f ms\n", QFileInfo(xlsPath).size() / 1048576.0, bestXls);
    // With a best XLS time of 900 ms and a best CSV time of 300 ms, this prints "ratio 3.000".
    std::printf("ratio %.3f\n", bestXls / bestCsv);
    return 0;
}
