#include "CardsCommand.h"

#include "db/Connection.h"
#include "db/ProgramDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/cardio/CardStore.h"
#include "headless/cardio/VCardParser.h"
#include "headless/cardio/VCardWriter.h"
#include "headless/cardlist/CardQueries.h"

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

int usageError()
{
    errStream() << cardsUsage();
    errStream().flush();
    return 2;
}

template <typename Work> int withDatabase(Work work)
{
    db::Connection connection;
    if (auto opened = db::ProgramDatabase::open(connection); !opened) {
        errStream() << "Hata: veritabanı açılamadı: " << opened.error().message << "\n";
        return 1;
    }
    db::Transaction transaction(&connection);
    const int rc = work(&transaction);
    (void)transaction.rollback();
    connection.close();
    return rc;
}

} // namespace

QString cardsUsage()
{
    return QStringLiteral("  import-vcf GİRDİ.vcf [--dry-run]\n"
                          "                  vCard dosyasındaki kartları tek işlemde ekler; eklenemeyen kartları\n"
                          "                  nedeniyle söyler; --dry-run yalnızca özeti yazar\n"
                          "  export-vcf ÇIKTI.vcf [--version 3.0|4.0] [--card NO | --letter HARF | --search METİN]\n"
                          "                  kartları vCard dosyasına yazar (öntanımlı 3.0, bütün kartlar)\n");
}

int importVcfCommand(const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args.at(1) != QStringLiteral("--dry-run")))
        return usageError();
    const bool dryRun = args.size() == 2;
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    Result<QList<cardio::VCard>> cards = cardio::VCardParser::parseFile(path);
    if (!cards) {
        errStream() << "Hata: " << cards.error().message << "\n";
        return 1;
    }
    QList<cardio::CardRecord> records;
    records.reserve(cards.value().size());
    for (const cardio::VCard &card : cards.value())
        records << cardio::VCardMapping::toRecord(card);
    return withDatabase([&](db::Transaction *transaction) {
        Result<QHash<QString, int>> widths = cardio::CardStore::columnWidths(transaction);
        if (!widths) {
            errStream() << "Hata: " << widths.error().message << "\n";
            return 1;
        }
        const cardio::ImportPlan plan = cardio::CardStore::plan(records, widths.value());
        outStream() << plan.summary() << "\n";
        for (const QString &w : plan.warnings)
            outStream() << "Uyarı: " << w << "\n";
        if (dryRun)
            return 0;
        Result<cardio::ImportedCards> done = cardio::CardStore::insert(transaction, plan);
        if (!done) {
            errStream() << "Hata: hiçbir kart eklenmedi: " << done.error().message << "\n";
            return 1;
        }
        outStream() << done.value().cardIds.size() << " kart eklendi.\n";
        return 0;
    });
}

int exportVcfCommand(const QStringList &args)
{
    if (args.isEmpty())
        return usageError();
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    auto version = cardio::VCardMapping::Version::V30;
    QString sql = app::CardQueries::all();
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError();
        const QString option = args.at(i);
        const QString value = args.at(i + 1);
        if (option == QStringLiteral("--version")
            && (value == QStringLiteral("3.0") || value == QStringLiteral("4.0"))) {
            version = value == QStringLiteral("4.0") ? cardio::VCardMapping::Version::V40
                                                     : cardio::VCardMapping::Version::V30;
        } else if (option == QStringLiteral("--card")) {
            bool ok = false;
            const int id = value.toInt(&ok);
            if (!ok) {
                errStream() << "Hata: kart numarası okunamadı: " << value << "\n";
                return 2;
            }
            sql = QStringLiteral("SELECT * FROM KART WHERE KART_ID = %1").arg(id);
        } else if (option == QStringLiteral("--letter") && value == QStringLiteral("123")) {
            sql = app::CardQueries::digits();
        } else if (option == QStringLiteral("--letter") && !value.isEmpty()) {
            sql = app::CardQueries::letter(value);
        } else if (option == QStringLiteral("--search")) {
            sql = app::CardQueries::search(value);
            if (sql.isEmpty()) {
                errStream() << "Hata: aranacak metin boş.\n";
                return 2;
            }
        } else {
            return usageError();
        }
    }
    return withDatabase([&](db::Transaction *transaction) {
        Result<QList<cardio::CardRecord>> records = cardio::CardStore::read(transaction, sql);
        if (!records) {
            errStream() << "Hata: " << records.error().message << "\n";
            return 1;
        }
        if (auto written = cardio::VCardWriter::writeFile(path, records.value(), version); !written) {
            errStream() << "Hata: " << written.error().message << "\n";
            return 1;
        }
        outStream() << records.value().size() << " kart yazıldı: " << QDir::toNativeSeparators(path) << "\n";
        return 0;
    });
}

} // namespace lorvan::cli
