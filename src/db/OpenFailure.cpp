/*
 * Turns an error from opening a database into a Turkish sentence for the user. The status codes
 * are tested in a fixed order and the first one that matches decides the text, so a login failure
 * wins over any network code in the same status. Host and file names are taken from the database
 * name, split by whether Connection calls it remote.
 */
#include "db/OpenFailure.h"

#include "db/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <ibase.h>

namespace lorvan::db {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("lorvan::db", text); }

// "host/port:/path" -> "host", "host:/path" -> "host".
QString hostOf(const QString &database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // Without a colon, left(-1) keeps the whole name, so the host is the part before the first
    // slash.
    return database.left(colon).section(QLatin1Char('/'), 0, 0);
}

QString fileOf(const QString &database, bool remote)
{
    // A local name is kept whole, colon included.
    return remote ? database.mid(database.indexOf(QLatin1Char(':')) + 1) : database;
}

} // namespace

QString OpenFailure::reason(const Error &error, const QString &database)
{
    // Our own refusals (no name given) are Turkish already.
    if (error.codes.isEmpty())
        return error.message;
    const bool remote = Connection::isRemoteName(database);
    const QString file = fileOf(database, remote);

    if (error.hasCode(isc_login))
        return tr("Kullanıcı adı ya da şifre kabul edilmedi (IniFile/Sunucu.ini).");
    if (error.hasCode(isc_net_lookup_err))
        return tr("Ana bilgisayar bulunamadı: \"%1\" adı çözülemedi.").arg(hostOf(database));
    if (error.hasCode(isc_network_error) || error.hasCode(isc_net_connect_err) || error.hasCode(isc_net_read_err)
        || error.hasCode(isc_net_write_err))
        return tr("\"%1\" ana bilgisayarındaki veritabanı sunucusuna ulaşılamıyor: sunucu çalışmıyor ya da ağ "
                  "bağlantısı yok.")
            .arg(hostOf(database));
    if (error.hasCode(isc_shutdown) || error.hasCode(isc_att_shutdown))
        return tr("Veritabanı kapatılmış durumda (bakım için kapatılmış olabilir): %1").arg(file);
    if (error.hasCode(isc_no_priv) || error.hasCode(isc_read_only_database))
        return tr("Veritabanı dosyasına yazılamıyor (salt okunur ya da değiştirilemez): %1").arg(file);
    if (error.hasCode(isc_bad_db_format))
        return tr("Dosya bir veritabanı değil: %1").arg(file);
    if (error.hasCode(isc_io_open_err)) {
        // A local file that exists but cannot be opened is reported as an access problem; for a
        // remote name the local file system says nothing, so it is reported as not found.
        if (remote || !QFileInfo::exists(file))
            return tr("Veritabanı dosyası bulunamadı: %1").arg(file);
        return tr("Veritabanı dosyası açılamadı (erişim izni yok): %1").arg(file);
    }
    if (error.hasCode(isc_io_error))
        return tr("Veritabanı dosyası okunamadı; dosya eksik ya da bozuk: %1").arg(file);
    if (error.hasCode(isc_unavailable))
        return tr("Veritabanı motoru kullanılamıyor (Firebird kurulumu eksik).");
    // An unrecognised error names its first status code.
    return tr("Veritabanı açılamadı (Firebird hata kodu %1).").arg(error.codes.constFirst());
}

} // namespace lorvan::db
