/*
 * Carries out the iCalendar export and import commands. Arguments are checked first, with exit
 * code 2 on any mistake. withStorage then opens the program's database, wraps a transaction in
 * agenda storage and hands it to the transfer code, whose result decides between printing a count
 * and printing a "Hata:" line with exit code 1.
 */
#include "IcsCommand.h"

#include "db/Connection.h"
#include "db/ProgramDatabase.h"
#include "db/Transaction.h"
#include "headless/agenda/AgendaStorage.h"
#include "headless/agenda/IcsTransfer.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace lorvan::cli {

namespace {

QTextStream &errStream()
{
    static QTextStream s(stderr);
    return s;
}

QTextStream &outStream()
{
    static QTextStream s(stdout);
    return s;
}

// Tries the ISO form first and then the dotted day-first form, taking the first valid date; when
// neither fits, such as a slash-separated date, an invalid QDate comes back.
QDate parseDate(const QString &text)
{
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return d;
    }
    return {};
}

int usageError()
{
    errStream() << icsUsage();
    errStream().flush();
    return 2;
}

// Runs the work on the program folder's database with a transaction of its own.
template <typename Work> int withStorage(Work work)
{
    db::Connection connection;
    if (auto opened = connection.open(db::ProgramDatabase::params()); !opened) {
        errStream() << "Hata: veritabanı açılamadı: " << opened.error().message << "\n";
        return 1;
    }
    db::Transaction transaction(&connection);
    // The storage works through this transaction, so whatever the transfer reads or adds goes
    // through it.
    agenda::AgendaStorage storage(&transaction);
    const int rc = work(storage);
    (void)transaction.commit();
    connection.close();
    return rc;
}

} // namespace

QString icsUsage()
{
    return QStringLiteral("  export-ics ÇIKTI.ics [--from TARİH --to TARİH]\n"
                          "                  ajandayı iCalendar dosyasına yazar (TARİH: yyyy-aa-gg ya da gg.aa.yyyy;\n"
                          "                  --to günü dahil); yinelenen olaylar kuralları ve istisnalarıyla gider\n"
                          "  import-ics GİRDİ.ics\n"
                          "                  iCalendar dosyasındaki olayları ajandaya ekler; daha önce eklenenleri\n"
                          "                  yeniden eklemez; bozuk dosyadan hiçbir şey almaz\n");
}

int exportIcsCommand(const QStringList &args)
{
    if (args.isEmpty())
        return usageError();
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    QDate from;
    QDate to;
    // Options are read in pairs, and the value is parsed as a date before the option name is
    // checked, so an unknown option with an unreadable value reports the date, not the usage.
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError();
        const QDate d = parseDate(args.at(i + 1));
        if (!d.isValid()) {
            errStream() << "Hata: tarih okunamadı: " << args.at(i + 1) << " (yyyy-aa-gg ya da gg.aa.yyyy)\n";
            return 2;
        }
        if (args.at(i) == QStringLiteral("--from"))
            from = d;
        else if (args.at(i) == QStringLiteral("--to"))
            to = d;
        else
            return usageError();
    }
    // Both bounds or none: a lone --from or --to is refused rather than left open on one side.
    if (from.isValid() != to.isValid()) {
        errStream() << "Hata: --from ve --to birlikte verilmeli.\n";
        return 2;
    }
    // Equal dates pass this check and export that single day.
    if (from.isValid() && to < from) {
        errStream() << "Hata: --to tarihi --from tarihinden önce.\n";
        return 2;
    }
    return withStorage([&](agenda::AgendaStorage &storage) {
        // Without a range both bounds stay invalid QDateTimes. With one, the end is the start of
        // the day after --to, which is how --to is included: --from D --to D runs from midnight of
        // D up to midnight of the next day.
        const QDateTime start = from.isValid() ? from.startOfDay() : QDateTime();
        const QDateTime end = to.isValid() ? to.addDays(1).startOfDay() : QDateTime();
        Result<int> written = agenda::IcsTransfer::exportFile(storage, path, start, end);
        if (!written) {
            errStream() << "Hata: " << written.error().message << "\n";
            return 1;
        }
        outStream() << written.value() << " olay yazıldı: " << QDir::toNativeSeparators(path) << "\n";
        return 0;
    });
}

int importIcsCommand(const QStringList &args)
{
    // The input path is the only argument this command takes.
    if (args.size() != 1)
        return usageError();
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    return withStorage([&](agenda::AgendaStorage &storage) {
        Result<agenda::IcsTransfer::ImportCount> count = agenda::IcsTransfer::importFile(storage, path);
        if (!count) {
            errStream() << "Hata: " << count.error().message << "\n";
            return 1;
        }
        outStream() << count->added << " olay eklendi";
        // Skipped events, the ones already in the agenda, are mentioned only when there are any.
        if (count->skipped > 0)
            outStream() << ", " << count->skipped << " olay zaten ajandada olduğu için eklenmedi";
        outStream() << ".\n";
        return 0;
    });
}

} // namespace lorvan::cli
