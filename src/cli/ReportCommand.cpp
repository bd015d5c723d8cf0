/*
 * Runs the report command, which prints one of the four card lists to a PDF using its layout file.
 * parse turns the arguments into Options and refuses options the chosen list would not read. run
 * checks for a GUI application, loads the layout, opens the database and fills a card dataset with
 * the list's statement, moving it to --card when given. It then prepares the report with a
 * provider for the TIP variable, and PdfExport writes the pages. wanted and makeApplication work
 * on the raw argc and argv, before any application object exists.
 */
#include "ReportCommand.h"

#include "core/report/PdfExport.h"
#include "core/report/Report.h"
#include "core/settings/ProgramFolder.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/ProgramDatabase.h"
#include "db/Transaction.h"
#include "headless/cardreports/CardReports.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace lorvan::cli {

namespace {

using app::CardReports;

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

// Parsed report arguments; groupGiven tells an empty --group value apart from no --group at all.
struct Options {
    QString name;
    QString output;
    QString card;
    QString group;
    bool allGroups = false;
    bool groupGiven = false;
    CardReports::Order order = CardReports::Order::Name;
};

// Fills the options; an error text for the user otherwise.
QString parse(const QStringList &args, Options *o)
{
    if (args.size() < 2)
        return QStringLiteral("rapor adı ve PDF dosyası gerekli.");
    const QStringList names{CardReports::kBilgiFormu, CardReports::kTekSatir, CardReports::kGrupLis,
                            CardReports::kRehber};
    // The report name is matched case-insensitively and stored in its canonical spelling, so
    // "gruplis" becomes GrupLis for the later comparisons.
    for (const QString &n : names) {
        if (n.compare(args.at(0), Qt::CaseInsensitive) == 0)
            o->name = n;
    }
    if (o->name.isEmpty())
        return QStringLiteral("bilinmeyen rapor \"%1\"; olanlar: %2.")
            .arg(args.at(0), names.join(QStringLiteral(", ")));
    o->output = args.at(1);
    bool orderGiven = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString option = args.at(i);
        const bool hasValue = i + 1 < args.size();
        // An option missing its value fails hasValue and falls to the last branch, where it is
        // reported as unrecognised.
        if (option == QLatin1String("--card") && hasValue) {
            o->card = args.at(++i);
            bool number = false;
            // The value is only checked to be a number here; the text is kept and converted again
            // when the card is looked up.
            o->card.toLongLong(&number);
            if (!number)
                return QStringLiteral("kart numarası sayı olmalı: \"%1\".").arg(o->card);
        } else if (option == QLatin1String("--group") && hasValue) {
            o->group = args.at(++i);
            o->groupGiven = true;
        } else if (option == QLatin1String("--all-groups")) {
            o->allGroups = true;
        } else if (option == QLatin1String("--order") && hasValue) {
            const QString order = args.at(++i);
            orderGiven = true;
            if (order == QLatin1String("name"))
                o->order = CardReports::Order::Name;
            else if (order == QLatin1String("title"))
                o->order = CardReports::Order::Title;
            else
                return QStringLiteral("sıralama \"name\" ya da \"title\" olmalı: \"%1\".").arg(order);
        } else {
            return QStringLiteral("tanınmayan seçenek: %1").arg(option);
        }
    }
    if (o->groupGiven && o->allGroups)
        return QStringLiteral("--group ile --all-groups birlikte verilemez.");
    // An option the chosen list does not read would be silently ignored: refuse it instead.
    if ((o->groupGiven || o->allGroups) && o->name != CardReports::kGrupLis)
        return QStringLiteral("--group ve --all-groups yalnız GrupLis ile kullanılır.");
    if (orderGiven && o->name != CardReports::kRehber)
        return QStringLiteral("--order yalnız Rehber ile kullanılır.");
    if (!o->card.isEmpty() && o->name != CardReports::kBilgiFormu)
        return QStringLiteral("--card yalnız BilgiFormu ile kullanılır.");
    return {};
}

} // namespace

// Skips one leading "--folder VALUE" pair, so "lorvan report ..." and "lorvan --folder DIR report
// ..." are both recognised; with any other argument before report the result is false.
bool ReportCommand::wanted(int argc, char **argv)
{
    int i = 1;
    if (i < argc && QByteArray(argv[i]) == "--folder")
        i += 2;
    return i < argc && QByteArray(argv[i]) == "report";
}

// Always creates a GUI application, and sets the offscreen platform only when none is given in the
// environment.
std::unique_ptr<QCoreApplication> ReportCommand::makeApplication(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

QString ReportCommand::usage()
{
    return QStringLiteral(
        "  report AD ÇIKTI.pdf [--card NO] [--group METİN | --all-groups] [--order name|title]\n"
        "                  basılı listelerden birini (BilgiFormu, TekSatir, GrupLis, Rehber) Raporlar\n"
        "                  klasöründeki düzeniyle PDF dosyasına yazar\n");
}

int ReportCommand::run(const QStringList &args)
{
    Options o;
    if (const QString problem = parse(args, &o); !problem.isEmpty()) {
        err() << "Hata: " << problem << "\n" << usage();
        return 2;
    }
    // Refuses to go on under a plain core application, for instance when the process was not set
    // up through makeApplication.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        err() << "Hata: rapor komutu grafik kitaplığı olmadan çalışamaz.\n";
        return 1;
    }
    const QString layoutPath = CardReports::layoutPath(o.name);
    if (!QFileInfo::exists(layoutPath)) {
        err() << "Hata: Rapor Dosyası Bulunamıyor.. (" << layoutPath << ")\n";
        return 1;
    }
    report::Report layout;
    if (auto loaded = layout.loadFromFile(layoutPath); !loaded) {
        err() << "Hata: " << loaded.error().message << "\n";
        return 1;
    }

    db::Connection connection;
    if (auto opened = connection.open(db::ProgramDatabase::params()); !opened) {
        err() << "Hata: veritabanı açılamadı: " << opened.error().message << "\n";
        return 1;
    }
    db::Transaction transaction(&connection);
    db::Dataset cards(&transaction);

    // The statements the menu commands set on the card list.
    QString sql = QStringLiteral("select * from KART");
    if (o.name == CardReports::kTekSatir)
        sql = CardReports::nameOrder();
    else if (o.name == CardReports::kGrupLis)
        sql = CardReports::groupList(o.allGroups, o.group);
    if (auto opened = CardReports::reopen(&cards, sql); !opened) {
        err() << "Hata: " << opened.error().message << "\n";
        return 1;
    }
    // With --card the dataset is moved to that card, and a number not found ends with 1.
    if (!o.card.isEmpty() && !cards.locate(QStringLiteral("KART_ID"), o.card.toLongLong())) {
        err() << "Hata: " << o.card << " numaralı kart yok.\n";
        return 1;
    }

    // Shared by reference: the provider writes into it, and prepare is given the same object.
    Error tipError;
    const auto order = o.order;
    // Only the TIP variable is answered, from the dataset's current card and the chosen order;
    // every other name gets an empty QVariant.
    auto provider = [&cards, order, &tipError](const QString &name) -> QVariant {
        if (name.compare(QLatin1String("TIP"), Qt::CaseInsensitive) == 0)
            return CardReports::answerTip(&cards, order, &tipError);
        return {};
    };
    // GrupLis is bound under the group dataset name, and every other list under the card dataset
    // name.
    const QString datasetName = o.name == CardReports::kGrupLis ? CardReports::kGrupKart : CardReports::kKartlar;
    auto prepared = CardReports::prepare(layout, &cards, datasetName, provider, &tipError);
    if (!prepared) {
        err() << "Hata: " << prepared.error().message << "\n";
        return 1;
    }
    const QString output = QFileInfo(o.output).absoluteFilePath();
    if (auto written = report::PdfExport::write(prepared.value(), output, o.name); !written) {
        err() << "Hata: " << written.error().message << "\n";
        return 1;
    }
    // The page count comes from the prepared report that was just written.
    out() << prepared->pageCount() << " sayfa yazıldı: " << output << "\n";
    return 0;
}

} // namespace lorvan::cli
