/*
 * Turns a list of agenda occurrences into an Excel 97 sheet through WorkbookWriter. exported()
 * narrows the list to the fixed period. write() opens the file, adds the sheet, sets the two
 * column widths, writes one nine-row block per kept occurrence and closes the file. xlsFileName()
 * only shapes an output path and is not called by write().
 */
#include "core/agenda/AgendaWorkbook.h"

#include "core/xls/WorkbookWriter.h"

#include <QFileInfo>

namespace lorvan::agenda {

QString AgendaWorkbook::xlsFileName(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that only starts with a dot whole: "a/list.txt" gives "a/list.xls", and
    // ".notes" gives ".notes.xls".
    const QString base = dot > 0 ? name.left(dot) : name;
    return chosen.left(chosen.size() - name.size()) + base + QStringLiteral(".xls");
}

QList<Occurrence> AgendaWorkbook::exported(const QList<Occurrence> &occurrences)
{
    QList<Occurrence> out;
    // The bounds are whole days: comparing the dates alone spares asking the time zone for each event.
    const QDate from = periodStart().date();
    const QDate to = periodEnd().date();
    for (const Occurrence &o : occurrences) {
        const QDate day = o.start.date();
        // isValid() is tested first because an invalid start has no usable date; the input order
        // is kept, since nothing is sorted here.
        if (o.start.isValid() && day >= from && day < to)
            out.append(o);
    }
    return out;
}

Result<int> AgendaWorkbook::write(const QString &path, const QList<Occurrence> &occurrences)
{
    xls::WorkbookWriter writer;
    if (auto r = writer.open(path); !r)
        return r.error();
    if (auto r = writer.addSheet(sheetName()); !r)
        return r.error();
    writer.setColumnWidth(0, 14);
    writer.setColumnWidth(1, 40);

    const QList<Occurrence> events = exported(occurrences);
    using xls::Cell;
    auto row = [&writer](const QString &caption, const Cell &value) {
        return writer.writeRow({Cell::text(caption), value});
    };
    // n counts kept events only, so the first block always reads "Olay 0".
    for (int n = 0; n < events.size(); ++n) {
        const Occurrence &o = events.at(n);
        const AgendaEvent &e = o.row();
        // All nine rows are written before any result is examined; the first failing row's error
        // is then returned and the file is not closed.
        const QList<Result<void>> written{
            writer.writeRow({Cell::text(QStringLiteral("Olay %1").arg(n))}),
            row(QStringLiteral("Başlık"), Cell::text(e.caption)),
            row(QStringLiteral("Yer"), Cell::text(e.location)),
            row(QStringLiteral("Açıklama"), Cell::text(e.message)),
            row(QStringLiteral("Tüm Günler"),
                Cell::text(e.isAllDay() ? QStringLiteral("Evet") : QStringLiteral("Hayır"))),
            row(QStringLiteral("Başla"), Cell::dateTime(o.start)),
            row(QStringLiteral("Bitir"), Cell::dateTime(o.finish)),
            row(QStringLiteral("Durum"), Cell::text(AgendaEvent::stateName(e.state))),
            writer.writeRow({}),
        };
        for (const Result<void> &r : written)
            if (!r)
                return r.error();
    }
    if (auto r = writer.close(); !r)
        return r.error();
    return int(events.size());
}

} // namespace lorvan::agenda
