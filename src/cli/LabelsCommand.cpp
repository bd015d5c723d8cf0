/*
 * Runs the labels command. It reads a template name, an output PDF path and options for the first
 * label position, the copies per card and a card filter, refusing bad ones with exit code 2. Then
 * it opens the program's database and lets the label report write the PDF. makeApplication runs
 * beforehand and chooses which application object the process gets, since only this command needs
 * the GUI library.
 */
#include "LabelsCommand.h"

#include "core/labels/ScreenDensity.h"
#include "core/settings/ProgramFolder.h"
#include "db/Connection.h"
#include "db/ProgramDatabase.h"
#include "db/Transaction.h"
#include "headless/labels/CardFilter.h"
#include "headless/labels/LabelReport.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace lorvan::cli {

namespace {

QTextStream &errStream()
{
    static QTextStream s(stderr);
    return s;
}

void labelsUsage()
{
    errStream() << "Kullanım: lorvan labels ŞABLON ÇIKTI.pdf [--start N] [--copies N] [--all]\n"
                   "                     [--group METİN] [--filter KOLON=METİN]...\n"
                   "  seçili kartların (SEC='E'; --all ile tüm kartların) etiketlerini şablonla PDF'e yazar;\n"
                   "  --start N: ilk sayfada N. etiket yerinden başlar (1'den sayfadaki etiket sayısına kadar)\n"
                   "  --copies N: her karttan N etiket (1-99)\n"
                   "  --group METİN, --filter KOLON=METİN: seçim yapmadan, kolonunda METİN geçen kartlar\n"
                   "    (--group, --filter GRUP=METİN ile aynıdır); kolonlar etiket kartı listesinin kolonlarıdır\n";
    errStream().flush();
}

} // namespace

// Looks for "labels" anywhere among the arguments, not only in command position. The offscreen
// platform is set only when QT_QPA_PLATFORM is empty, so a platform chosen in the environment is
// kept.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    bool labels = false;
    for (int i = 1; i < argc; ++i)
        labels = labels || QByteArray(argv[i]) == "labels";
    if (!labels)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

int labelsCommand(const QStringList &args)
{
    QString templateName;
    QString output;
    qint64 start = 1;
    int copies = 1;
    bool all = false;
    app::CardFilter filter;
    // Options may come before, between or after the two positional arguments: the first free
    // argument is the template, the second the output, and a third is a usage error.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QStringLiteral("--all")) {
            all = true;
        } else if (a == QStringLiteral("--copies")) {
            bool ok = false;
            // A missing value leaves ok false, so a trailing "--copies" gets the same range
            // message as "--copies 0" or "--copies 100".
            copies = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            if (!ok || copies < 1 || copies > 99) {
                errStream() << "Hata: --copies 1 ile 99 arasında bir sayı olmalıdır.\n";
                return 2;
            }
            ++i;
        } else if (a == QStringLiteral("--group") || a == QStringLiteral("--filter")) {
            if (i + 1 >= args.size()) {
                labelsUsage();
                return 2;
            }
            const QString value = args.at(++i);
            QString column = QStringLiteral("GRUP");
            QString text = value;
            if (a == QStringLiteral("--filter")) {
                // The column is what precedes the first '=' and the text is everything after it,
                // so "AD=a=b" filters column AD for "a=b"; --group always uses the GRUP column.
                column = value.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
                text = value.section(QLatin1Char('='), 1);
                if (!value.contains(QLatin1Char('='))) {
                    errStream() << "Hata: --filter KOLON=METİN biçiminde verilmelidir.\n";
                    return 2;
                }
            }
            if (text.isEmpty()) {
                errStream() << "Hata: " << a << " için süzülecek metin boş olamaz.\n";
                return 2;
            }
            // The filter refuses columns it cannot filter on; the message lists the grid columns
            // without the first one.
            if (!filter.set(column, text)) {
                errStream() << "Hata: \"" << column << "\" kolonuna göre süzülemez. Süzülebilen kolonlar: "
                            << app::CardFilter::gridColumns().mid(1).join(QStringLiteral(", ")) << "\n";
                return 2;
            }
        } else if (a == QStringLiteral("--start")) {
            bool ok = false;
            // Only the lower bound is checked here, since the usage ties the upper bound to the
            // template's labels per page.
            start = i + 1 < args.size() ? args.at(i + 1).toLongLong(&ok) : 0;
            if (!ok || start < 1) {
                errStream() << "Hata: --start 1 ya da daha büyük bir sayı olmalıdır.\n";
                return 2;
            }
            ++i;
        } else if (templateName.isNull()) {
            templateName = a;
        } else if (output.isNull()) {
            output = a;
        } else {
            labelsUsage();
            return 2;
        }
    }
    if (templateName.isNull() || output.isEmpty()) {
        labelsUsage();
        return 2;
    }
    const QString path = QFileInfo(output).absoluteFilePath();
    // The output folder must already exist, because the command does not create it.
    if (!QFileInfo(path).absoluteDir().exists()) {
        errStream() << "Hata: " << QFileInfo(path).absolutePath() << " klasörü yok.\n";
        return 1;
    }

    // The same database the program opens.
    db::Connection connection;
    if (auto opened = db::ProgramDatabase::open(connection); !opened) {
        errStream() << "Hata: veritabanı açılamadı: " << opened.error().message << "\n";
        return 1;
    }
    // The client library took the termination signals over while connecting; a stop request must
    // still end the run in order, removing what it had half written.
    platform::TerminationSignals::quitOnTerminate();
    db::Transaction transaction(&connection);
    // A filter prints the cards it lets through, ticked or not.
    auto written =
        app::LabelReport::writePdf(&transaction, templateName, path, start, all || !filter.isEmpty(),
                                   labels::ScreenDensity::pixelsPerMillimetre(), filter.sqlCondition(), copies);
    if (!written) {
        errStream() << "Hata: " << written.error().message << "\n";
        return 1;
    }
    // The number printed is the card count the report returned, not the number of labels.
    QTextStream(stdout) << written.value() << " kartın etiketi yazıldı: " << path << "\n";
    return 0;
}

} // namespace lorvan::cli
