// The agenda's Excel export ("Excel'e->": nine-row blocks of captions and values) of the benchmark
// agenda's first quarter of 2025 (about 45,000 occurrences, 400,000 rows, continuing over several
// sheets), against writing the same cells as CSV text, in the same run. The whole fifty-year period
// of the export would give some 16 million rows; a quarter keeps the run short and the ratio is the
// same. Prints "ratio <xls / csv>" as its last line.

#include "../agenda/BenchAgenda.h"

#include "core/agenda/AgendaWorkbook.h"
#include "core/agenda/OccurrenceExpander.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace lorvan;
using namespace lorvan::agenda;

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeCsv(const QString &path, const QList<Occurrence> &events)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    for (int n = 0; n < events.size(); ++n) {
        const AgendaEvent &e = events.at(n).event();
        out << "Olay " << n << '\n'
            << "Başlık;" << csvField(e.caption) << '\n'
            << "Yer;" << csvField(e.location) << '\n'
            << "Açıklama;" << csvField(e.message) << '\n'
            << "Tüm Günler;" << (e.isAllDay() ? "Evet" : "Hayır") << '\n'
            << "Başla;" << e.start.toString(format) << '\n'
            << "Bitir;" << e.finish.toString(format) << '\n'
            << "Durum;" << AgendaEvent::stateName(e.state) << '\n'
            << '\n';
    }
    out.flush();
    return file.flush() && out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 3;
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2025, 4, 1), QTime(0, 0));
    const QList<Occurrence> events = OccurrenceExpander::expand(bench::benchAgenda(), from, to);
    QTemporaryDir dir;
    double xlsMs = std::numeric_limits<double>::max();
    double csvMs = std::numeric_limits<double>::max();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        const Result<int> written = AgendaWorkbook::write(dir.filePath(QStringLiteral("ajanda.xls")), events);
        if (!written) {
            std::fprintf(stderr, "xls: %s\n", qPrintable(written.error().message));
            return 1;
        }
        xlsMs = std::min(xlsMs, t.nsecsElapsed() / 1e6);
        t.restart();
        if (!writeCsv(dir.filePath(QStringLiteral("ajanda.csv")), events)) {
            std::fprintf(stderr, "csv: could not write\n");
            return 1;
        }
        csvMs = std::min(csvMs, t.nsecsElapsed() / 1e6);
    }
    std::printf("%lld events, %lld rows: .xls %lld bytes, .csv %lld bytes\n", qint64(events.size()),
                qint64(events.size()) * AgendaWorkbook::RowsPerEvent,
                qint64(QFile(dir.filePath(QStringLiteral("ajanda.xls"))).size()),
                qint64(QFile(dir.filePath(QStringLiteral("ajanda.csv"))).size()));
    std::printf("xls %.1f ms, csv %.1f ms (best of %d)\n", xlsMs, csvMs, Runs);
    std::printf("ratio %.2f\n", xlsMs / csvMs);
    return 0;
}
