#include "db/LostConnection.h"

#include <QCoreApplication>

#include <ibase.h>

namespace lorvan::db {

bool LostConnection::matches(const Error &error)
{
    static const qint64 kLost[] = {
        isc_network_error, // "Unable to complete network request to host"
        isc_net_read_err, // the server went away while the client waited for an answer
        isc_net_write_err, // the server went away before the request was sent
        isc_net_connect_err, isc_net_lookup_err, isc_lost_db_connection, isc_conn_lost,
        isc_shutdown, // the database is shut down (attaching)
        isc_att_shutdown, // the attachment was shut down under the program
        isc_io_read_err, // the file can no longer be read (an unmounted share, a removed disk)
        isc_io_open_err,
    };
    for (qint64 code : kLost)
        if (error.hasCode(code))
            return true;
    return false;
}

QString LostConnection::message(bool remote)
{
    if (remote)
        return QCoreApplication::translate(
            "lorvan::db", "Ana bilgisayardaki veritabanına ulaşılamıyor: ana bilgisayar kapalı ya da ağ bağlantısı "
                          "kesilmiş olabilir.\nProgram bir sonraki işleminizde yeniden bağlanmayı deneyecek; o zamana "
                          "kadar listeler güncel değildir.");
    return QCoreApplication::translate(
        "lorvan::db",
        "Veritabanı dosyasına ulaşılamıyor: dosyanın bulunduğu disk ya da paylaşım şu an erişilemez "
        "olabilir.\nProgram bir sonraki işleminizde yeniden bağlanmayı deneyecek; o zamana kadar listeler "
        "güncel değildir.");
}

Error LostConnection::describe(const Error &error, bool remote) { return Error{message(remote), error.codes}; }

} // namespace lorvan::db
