// lorvan: batch commands over the program folder's database.
//   lorvan [--folder DIR] init-db FILE
#include "core/settings/ProgramFolder.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/Schema.h"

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
             "  init-db DOSYA   şemadan yeni bir veritabanı dosyası oluşturur (var olan dosyanın üzerine yazmaz)\n";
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
    auto created = lorvan::db::Connection::createDatabase(path, lorvan::db::Schema::sql());
    if (!created) {
        err() << "Hata: veritabanı oluşturulamadı: " << created.error().message << "\n";
        return 1;
    }
    out() << "Veritabanı oluşturuldu: " << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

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

    err() << "Hata: bilinmeyen komut: " << command << "\n";
    usage();
    return 2;
}
