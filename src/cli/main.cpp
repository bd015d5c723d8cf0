// lorvan: batch commands over the program folder's database.
//   lorvan [--folder DIR] init-db FILE
//   lorvan [--folder DIR] install-desktop
//   lorvan [--folder DIR] export-xls OUT.xls [--letter L | --search TEXT]
//   lorvan [--folder DIR] report NAME OUT.pdf [--card ID] [--group TEXT | --all-groups] [--order name|title]
//   lorvan [--folder DIR] labels TEMPLATE OUT.pdf [--start N] [--all]
//   lorvan [--folder DIR] export-ics OUT.ics [--from DATE --to DATE]
//   lorvan [--folder DIR] import-ics IN.ics
//   lorvan [--folder DIR] import-vcf IN.vcf [--dry-run]
//   lorvan [--folder DIR] export-vcf OUT.vcf [--version 3.0|4.0] [--card ID | --letter L | --search TEXT]
//   lorvan [--folder DIR] import-csv IN.csv --map FILE [--encoding E] [--separator S] [--dry-run]
//   lorvan [--folder DIR] export-csv OUT.csv [--columns A,B] [--encoding E] [--separator S] [--letter L | --search T]
#include "CardsCommand.h"
#include "IcsCommand.h"
#include "LabelsCommand.h"
#include "ReportCommand.h"
#include "core/files/AtomicFile.h"
#include "core/settings/ProgramFolder.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/ProgramDatabase.h"
#include "db/Schema.h"
#include "db/SchemaExtensions.h"
#include "db/Transaction.h"
#include "headless/cardlist/CardListWorkbook.h"
#include "headless/cardlist/CardQueries.h"
#include "headless/labels/ShippedTemplate.h"
#include "platform/DesktopEntries.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void usage()
{
    err() << "Kullanım: lorvan [--folder KLASÖR] KOMUT ...\n"
             "Komutlar:\n"
             "  init-db DOSYA   şemadan yeni bir veritabanı dosyası oluşturur (var olan dosyanın üzerine yazmaz)\n"
             "  install-desktop programları (Lorvan20, LorvanTray) kullanıcının uygulama menüsüne ekler\n"
             "  export-xls ÇIKTI.xls [--letter HARF | --search METİN]\n"
             "                  kart listesini Excel dosyasına yazar (program klasörünün veritabanından;\n"
             "                  harf süzgeci, 123 ya da arama ile)\n"
             "  labels ŞABLON ÇIKTI.pdf [--start N] [--all]\n"
             "                  seçili kartların etiketlerini kayıtlı şablonla PDF dosyasına yazar\n"
          << lorvan::cli::ReportCommand::usage() << lorvan::cli::icsUsage() << lorvan::cli::cardsUsage();
    err().flush();
}

int initDb(const QStringList &args)
{
    if (args.size() != 1) {
        usage();
        return 2;
    }
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    if (QFileInfo::exists(path)) {
        err() << "Hata: " << path << " zaten var; üzerine yazılmadı.\n";
        return 1;
    }
    if (!QFileInfo(path).absoluteDir().exists()) {
        err() << "Hata: " << QFileInfo(path).absolutePath() << " klasörü yok.\n";
        return 1;
    }
    // Made under a temporary name and renamed when complete: a run that fails or is killed
    // halfway leaves no file that looks like a database and blocks the next run.
    lorvan::files::AtomicFile file(path);
    file.setReplaceExisting(false);
    if (!file.reserve()) {
        err() << "Hata: veritabanı oluşturulamadı: " << file.errorString() << "\n";
        return 1;
    }
    auto created = lorvan::db::Connection::createDatabase(file.temporaryPath(), lorvan::db::Schema::sql());
    if (created) {
        // The later additions too, so that a new database is complete before anyone opens it.
        lorvan::db::Connection connection;
        lorvan::db::ConnectionParams params;
        params.database = file.temporaryPath();
        created = connection.open(params);
        if (created)
            created = lorvan::db::SchemaExtensions::apply(connection);
        // A new database starts with one ready address-label template.
        if (created) {
            lorvan::db::Transaction transaction(&connection);
            auto added = lorvan::app::ShippedTemplate::addTo(&transaction);
            if (added)
                created = transaction.commit();
            else
                created = added.error();
        }
    }
    if (!created) {
        file.discard();
        QString why = created.error().message;
        why.replace(file.temporaryPath(), path);
        err() << "Hata: veritabanı oluşturulamadı: " << why << "\n";
        return 1;
    }
    if (!file.commit()) {
        err() << "Hata: veritabanı oluşturulamadı: " << path << " (" << file.errorString() << ")\n";
        return 1;
    }
    out() << "Veritabanı oluşturuldu: " << path << "\n";
    return 0;
}

int exportXls(const QStringList &args)
{
    if (args.size() != 1 && args.size() != 3) {
        usage();
        return 2;
    }
    QString sql = lorvan::app::CardQueries::all();
    if (args.size() == 3) {
        const QString option = args.at(1);
        const QString value = args.at(2);
        if (option == QStringLiteral("--letter") && value == QStringLiteral("123")) {
            sql = lorvan::app::CardQueries::digits();
        } else if (option == QStringLiteral("--letter") && !value.isEmpty()) {
            sql = lorvan::app::CardQueries::letter(value);
        } else if (option == QStringLiteral("--search")) {
            sql = lorvan::app::CardQueries::search(value);
            if (sql.isEmpty()) {
                err() << "Hata: aranacak metin boş.\n";
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    const QString path = lorvan::app::CardListWorkbook::xlsFileName(QFileInfo(args.first()).absoluteFilePath());

    // The same database the program opens.
    lorvan::db::Connection connection;
    if (auto opened = lorvan::db::ProgramDatabase::open(connection); !opened) {
        err() << "Hata: veritabanı açılamadı: " << opened.error().message << "\n";
        return 1;
    }
    // The client library took the termination signals over while connecting; a stop request must
    // still end the run in order, removing what it had half written.
    lorvan::platform::TerminationSignals::quitOnTerminate();
    lorvan::db::Transaction transaction(&connection);
    auto written = lorvan::app::CardListWorkbook::exportQuery(&transaction, sql, path);
    if (!written) {
        err() << "Hata: " << written.error().message << "\n";
        return 1;
    }
    out() << written.value() << " kart yazıldı: " << path << "\n";
    return 0;
}

// The application menu's entries for the programs of this program folder.
int installDesktop()
{
    const lorvan::Result<QStringList> written =
        lorvan::platform::DesktopEntries::install(lorvan::settings::ProgramFolder::path());
    if (!written) {
        err() << "Hata: " << written.error().message << "\n";
        return 1;
    }
    for (const QString &path : written.value())
        out() << "Uygulama menüsü kaydı yazıldı: " << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = lorvan::cli::ReportCommand::wanted(argc, argv)
                         ? lorvan::cli::ReportCommand::makeApplication(argc, argv)
                         : lorvan::cli::makeApplication(argc, argv);
    QStringList args = app->arguments().mid(1);

    if (args.size() >= 2 && args.first() == QStringLiteral("--folder")) {
        const QString folder = QFileInfo(args.at(1)).absoluteFilePath();
        if (!QFileInfo(folder).isDir()) {
            err() << "Hata: program klasörü bulunamadı: " << folder << "\n";
            return 1;
        }
        lorvan::settings::ProgramFolder::setPath(folder);
        args = args.mid(2);
    }
    if (args.isEmpty() || args.first() == QStringLiteral("--help") || args.first() == QStringLiteral("-h")) {
        usage();
        return args.isEmpty() ? 2 : 0;
    }
    lorvan::db::FirebirdEnvironment::useProgramFolder(lorvan::settings::ProgramFolder::path());

    const QString command = args.takeFirst();
    if (command == QStringLiteral("init-db"))
        return initDb(args);
    if (command == QStringLiteral("install-desktop"))
        return installDesktop();
    if (command == QStringLiteral("export-xls"))
        return exportXls(args);
    if (command == QStringLiteral("report"))
        return lorvan::cli::ReportCommand::run(args);
    if (command == QStringLiteral("labels"))
        return lorvan::cli::labelsCommand(args);
    if (command == QStringLiteral("export-ics"))
        return lorvan::cli::exportIcsCommand(args);
    if (command == QStringLiteral("import-ics"))
        return lorvan::cli::importIcsCommand(args);
    if (command == QStringLiteral("import-vcf"))
        return lorvan::cli::importVcfCommand(args);
    if (command == QStringLiteral("export-vcf"))
        return lorvan::cli::exportVcfCommand(args);
    if (command == QStringLiteral("import-csv"))
        return lorvan::cli::importCsvCommand(args);
    if (command == QStringLiteral("export-csv"))
        return lorvan::cli::exportCsvCommand(args);

    err() << "Hata: bilinmeyen komut: " << command << "\n";
    usage();
    return 2;
}
