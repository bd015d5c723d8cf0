#include "LabelsCommand.h"

#include "core/labels/ScreenDensity.h"
#include "core/settings/ProgramFolder.h"
#include "db/Connection.h"
#include "db/ProgramDatabase.h"
#include "db/Transaction.h"
#include "headless/labels/LabelReport.h"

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
    errStream() << "Kullanım: lorvan labels ŞABLON ÇIKTI.pdf [--start N] [--all]\n"
                   "  seçili kartların (SEC='E'; --all ile tüm kartların) etiketlerini şablonla PDF'e yazar;\n"
                   "  --start N: ilk sayfada N. etiket yerinden başlar (1'den)\n";
    errStream().flush();
}

} // namespace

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
    bool all = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QStringLiteral("--all")) {
            all = true;
        } else if (a == QStringLiteral("--start")) {
            bool ok = false;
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
    if (!QFileInfo(path).absoluteDir().exists()) {
        errStream() << "Hata: " << QFileInfo(path).absolutePath() << " klasörü yok.\n";
        return 1;
    }

    // The same database the program opens.
    db::Connection connection;
    if (auto opened = connection.open(db::ProgramDatabase::params()); !opened) {
        errStream() << "Hata: veritabanı açılamadı: " << opened.error().message << "\n";
        return 1;
    }
    db::Transaction transaction(&connection);
    auto written = app::LabelReport::writePdf(&transaction, templateName, path, start, all,
                                              labels::ScreenDensity::pixelsPerMillimetre());
    if (!written) {
        errStream() << "Hata: " << written.error().message << "\n";
        return 1;
    }
    QTextStream(stdout) << written.value() << " kartın etiketi yazıldı: " << path << "\n";
    return 0;
}

} // namespace lorvan::cli
