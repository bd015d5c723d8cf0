/*
 * Carries out the card import and export commands. Each one reads its arguments, answers a
 * malformed call with the usage text and exit code 2, and does as much of its file work as it can
 * outside the database. Imports parse the whole vCard or CSV file first. Then, inside
 * withDatabase, they size the records against the database's column widths into an import plan,
 * print its summary and insert it unless --dry-run was given. Exports pick a card query (all cards
 * by default, narrowed by --card, --letter or --search) and write the records read through it, and
 * failures print a "Hata:" line on standard error and return 1.
 */
#include "CardsCommand.h"

#include "core/files/AtomicFile.h"
#include "db/Connection.h"
#include "db/ProgramDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/cardio/CardStore.h"
#include "headless/cardio/CsvFile.h"
#include "headless/cardio/CsvMapping.h"
#include "headless/cardio/VCardParser.h"
#include "headless/cardio/VCardWriter.h"
#include "headless/cardlist/CardColumns.h"
#include "headless/cardlist/CardQueries.h"

#include <QFile>

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace lorvan::cli {

namespace {

// One stream on standard error for the whole file, created on first use and kept, so every message
// here goes through the same buffer.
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

// Prints the cards usage on standard error and flushes it at once; the 2 it returns is the exit
// code of every malformed call in this file, while 1 marks a failure during the work itself.
int usageError()
{
    errStream() << cardsUsage();
    errStream().flush();
    return 2;
}

// Opens the program's database, hands the work a transaction on it, closes the connection and
// returns the work's own exit code; when the database cannot be opened the work never runs and the
// result is 1.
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

// The cards an export takes, chosen by --letter or --search (the card list's own queries).
enum class CardChoice { NotMine, Taken, Refused };

// Sets sql and answers Taken when the option selects cards, and Refused (after printing why) when
// --search has nothing to search for. Any other option gets NotMine, so the caller goes on to its
// own checks. For example --letter 123 picks the digits query and --letter A the letter query,
// while --letter with an empty value is NotMine, which callers turn into a usage error.
CardChoice chooseCards(const QString &option, const QString &value, QString &sql)
{
    if (option == QStringLiteral("--letter") && value == QStringLiteral("123")) {
        sql = app::CardQueries::digits();
    } else if (option == QStringLiteral("--letter") && !value.isEmpty()) {
        sql = app::CardQueries::letter(value);
    } else if (option == QStringLiteral("--search")) {
        sql = app::CardQueries::search(value);
        // The search builder gives an empty statement for a text it cannot search on, and that
        // case is refused instead of run.
        if (sql.isEmpty()) {
            errStream() << "Hata: aranacak metin boş.\n";
            return CardChoice::Refused;
        }
    } else {
        return CardChoice::NotMine;
    }
    return CardChoice::Taken;
}

} // namespace

QString cardsUsage()
{
    return QStringLiteral(
        "  import-vcf GİRDİ.vcf [--dry-run]\n"
        "                  vCard dosyasındaki kartları tek işlemde ekler; eklenemeyen kartları\n"
        "                  nedeniyle söyler; --dry-run yalnızca özeti yazar\n"
        "  export-vcf ÇIKTI.vcf [--version 3.0|4.0] [--card NO | --letter HARF | --search METİN]\n"
        "                  kartları vCard dosyasına yazar (öntanımlı 3.0, bütün kartlar)\n"
        "  import-csv GİRDİ.csv --map EŞLEŞTİRME [--encoding utf-8|windows-1254]\n"
        "             [--separator comma|semicolon|tab] [--dry-run]\n"
        "                  CSV dosyasındaki kartları ekler; EŞLEŞTİRME her başlık için bir satır\n"
        "                  \"Başlık=KOLON\" içerir (boş KOLON sütunu almaz); kodlama ve ayırıcı\n"
        "                  verilmezse dosyadan anlaşılır\n"
        "  export-csv ÇIKTI.csv [--columns KOLON,KOLON,...] [--encoding ...] [--separator ...]\n"
        "             [--letter HARF | --search METİN]\n"
        "                  kartları CSV dosyasına yazar (öntanımlı: UTF-8, virgül, listenin sütunları)\n");
}

int importVcfCommand(const QStringList &args)
{
    // Accepts exactly the input path, optionally followed by --dry-run in second place: "x.vcf
    // --dry-run" is taken, while "--dry-run x.vcf" or any third argument prints the usage.
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args.at(1) != QStringLiteral("--dry-run")))
        return usageError();
    const bool dryRun = args.size() == 2;
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    // The whole file is parsed before the database is opened, so an unreadable or broken file ends
    // with 1 without touching the database.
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
        // The plan is made against the current column widths; its summary and warnings are printed
        // even on a dry run, which stops just before inserting.
        const cardio::ImportPlan plan = cardio::CardStore::plan(records, widths.value());
        outStream() << plan.summary() << "\n";
        for (const QString &w : plan.warnings)
            outStream() << "Uyarı: " << w << "\n";
        if (dryRun)
            return 0;
        // Only a successful insert prints a count, and that count is the number of card ids it
        // returned.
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
    // Options come as option-value pairs from the second argument on, and an option without its
    // value is a usage error. A later card choice replaces an earlier one, so "--card 5 --letter
    // A" exports by letter.
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError();
        const QString option = args.at(i);
        const QString value = args.at(i + 1);
        // A --version value other than 3.0 or 4.0 falls through to chooseCards, gets NotMine and
        // so ends in the usage text.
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
            // The number goes in as parsed, so "007" becomes KART_ID = 7.
            sql = QStringLiteral("SELECT * FROM KART WHERE KART_ID = %1").arg(id);
        } else if (const CardChoice choice = chooseCards(option, value, sql); choice != CardChoice::NotMine) {
            if (choice == CardChoice::Refused)
                return 2;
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
        // The count printed is the number of records read, which is the number handed to the
        // writer.
        outStream() << records.value().size() << " kart yazıldı: " << QDir::toNativeSeparators(path) << "\n";
        return 0;
    });
}

namespace {

// Reads "--encoding" and "--separator" values; false on a value that is neither.
bool readFormatOption(const QString &option, const QString &value, cardio::CsvFile::Format &format, bool &given)
{
    // Encoding names are compared after lower-casing, so "UTF-8" and "Cp1254" are accepted;
    // separator names below must match exactly.
    if (option == QStringLiteral("--encoding")) {
        const QString v = value.toLower();
        if (v == QStringLiteral("utf-8") || v == QStringLiteral("utf8"))
            format.encoding = cardio::CsvFile::Encoding::Utf8;
        else if (v == QStringLiteral("windows-1254") || v == QStringLiteral("cp1254"))
            format.encoding = cardio::CsvFile::Encoding::Windows1254;
        else
            return false;
        // given is set only on success; the caller reads it as "this part of the format was chosen
        // by the user, not detected".
        given = true;
        return true;
    }
    if (option == QStringLiteral("--separator")) {
        if (value == QStringLiteral("comma") || value == QStringLiteral(","))
            format.separator = QLatin1Char(',');
        else if (value == QStringLiteral("semicolon") || value == QStringLiteral(";"))
            format.separator = QLatin1Char(';');
        else if (value == QStringLiteral("tab"))
            format.separator = QLatin1Char('\t');
        else
            return false;
        given = true;
        return true;
    }
    return false;
}

} // namespace

int importCsvCommand(const QStringList &args)
{
    if (args.isEmpty())
        return usageError();
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    QString mapPath;
    bool dryRun = false;
    cardio::CsvFile::Format format;
    bool encodingGiven = false;
    bool separatorGiven = false;
    // Unlike the export loops, this one walks the arguments singly. --dry-run stands alone
    // anywhere after the input path, and every other option takes the next argument as its value.
    for (int i = 1; i < args.size(); ++i) {
        const QString option = args.at(i);
        if (option == QStringLiteral("--dry-run")) {
            dryRun = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usageError();
        const QString value = args.at(++i);
        if (option == QStringLiteral("--map")) {
            mapPath = value;
        } else if (option == QStringLiteral("--encoding")) {
            if (!readFormatOption(option, value, format, encodingGiven))
                return usageError();
        } else if (option == QStringLiteral("--separator")) {
            if (!readFormatOption(option, value, format, separatorGiven))
                return usageError();
        } else {
            return usageError();
        }
    }
    // --map is the one option the command cannot do without.
    if (mapPath.isEmpty())
        return usageError();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errStream() << "Hata: " << QDir::toNativeSeparators(path) << " okunamadı: " << file.errorString() << "\n";
        return 1;
    }
    // The size is checked before readAll, so an oversized file is refused without being loaded
    // into memory.
    if (file.size() > cardio::CsvFile::MaxFileBytes) {
        errStream() << "Hata: " << QDir::toNativeSeparators(path) << " çok büyük.\n";
        return 1;
    }
    const QByteArray content = file.readAll();
    // Detection always runs, and only the parts the user did not give are taken from it. So
    // --encoding windows-1254 with no --separator keeps that encoding and uses the detected
    // separator.
    const cardio::CsvFile::Format detected = cardio::CsvFile::detect(content);
    if (!encodingGiven)
        format.encoding = detected.encoding;
    if (!separatorGiven)
        format.separator = detected.separator;
    Result<QList<cardio::CsvFile::Row>> rows =
        cardio::CsvFile::parse(cardio::CsvFile::decode(content, format.encoding), format.separator);
    if (!rows) {
        errStream() << "Hata: " << QDir::toNativeSeparators(path) << ": " << rows.error().message << "\n";
        return 1;
    }
    if (rows.value().isEmpty()) {
        errStream() << "Hata: " << QDir::toNativeSeparators(path) << " boş.\n";
        return 1;
    }
    // The first row is the header line: the mapping file is checked against these headers, and
    // only the rows after it become cards.
    const QStringList headers = rows.value().first().fields;
    Result<QStringList> fields = cardio::CsvMapping::readMapFile(QFileInfo(mapPath).absoluteFilePath(), headers);
    if (!fields) {
        errStream() << "Hata: " << fields.error().message << "\n";
        return 1;
    }
    const QList<cardio::CardRecord> records = cardio::CsvMapping::records(rows.value().mid(1), fields.value());
    return withDatabase([&](db::Transaction *transaction) {
        Result<QHash<QString, int>> widths = cardio::CardStore::columnWidths(transaction);
        if (!widths) {
            errStream() << "Hata: " << widths.error().message << "\n";
            return 1;
        }
        const cardio::ImportPlan plan = cardio::CardStore::plan(records, widths.value());
        // The format actually used, whether given or detected, is printed before the plan summary,
        // so a dry run shows how the file was read.
        outStream() << cardio::CsvFile::encodingName(format.encoding) << ", "
                    << cardio::CsvFile::separatorName(format.separator) << "\n"
                    << plan.summary() << "\n";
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

int exportCsvCommand(const QStringList &args)
{
    if (args.isEmpty())
        return usageError();
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    cardio::CsvFile::Format format;
    bool given = false;
    QStringList columns;
    // Without --columns, the export takes the columns the card list shows at first.
    for (const app::CardColumn &c : app::CardColumns::all())
        if (c.shownAtFirst)
            columns << c.field;
    QString sql = app::CardQueries::all();
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError();
        const QString option = args.at(i);
        const QString value = args.at(i + 1);
        if (option == QStringLiteral("--encoding") || option == QStringLiteral("--separator")) {
            if (!readFormatOption(option, value, format, given))
                return usageError();
        } else if (option == QStringLiteral("--columns")) {
            // --columns replaces the default list: each name is trimmed and upper-cased and empty
            // pieces are dropped, so "ad, soyad," yields AD and SOYAD.
            columns.clear();
            for (const QString &c : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString column = c.trimmed().toUpper();
                // A name is accepted when it is either an import mapping column or a card list
                // column; anything else stops the export with 2.
                if (!cardio::CsvMapping::columns().contains(column) && app::CardColumns::indexOf(column) < 0) {
                    errStream() << "Hata: " << column << " diye bir kart alanı yok.\n";
                    return 2;
                }
                columns << column;
            }
        } else if (const CardChoice choice = chooseCards(option, value, sql); choice != CardChoice::NotMine) {
            if (choice == CardChoice::Refused)
                return 2;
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
        Result<QByteArray> bytes =
            cardio::CsvFile::encode(cardio::CsvMapping::exportRows(records.value(), columns), format);
        if (!bytes) {
            errStream() << "Hata: " << bytes.error().message << "\n";
            return 1;
        }
        // Open, a write that must take every byte, then commit: the checks short-circuit in that
        // order, and any failure calls discard instead of leaving the file pending.
        files::AtomicFile file(path);
        if (!file.open() || file.write(bytes.value()) != bytes.value().size() || !file.commit()) {
            errStream() << "Hata: " << QDir::toNativeSeparators(path) << " yazılamadı: " << file.errorString() << "\n";
            file.discard();
            return 1;
        }
        outStream() << records.value().size() << " kart yazıldı: " << QDir::toNativeSeparators(path) << "\n";
        return 0;
    });
}

} // namespace lorvan::cli
