#include "db/Connection.h"

#include "db/FirebirdStatus.h"
#include "db/LostConnection.h"
#include "db/OpenFailure.h"
#include "db/ScriptRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

using namespace Firebird;

namespace lorvan::db {

namespace {

QByteArray nameBytes(const QString &database)
{
    // Local paths are file system names; the server side of a remote name decodes the same way.
    return QFile::encodeName(database);
}

IXpbBuilder *buildDpb(ThrowStatusWrapper *st, const ConnectionParams &p, bool local)
{
    IXpbBuilder *dpb = FirebirdApi::util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
    dpb->insertInt(st, isc_dpb_sql_dialect, p.dialect);
    // A plain path must reach the file through the embedded engine, never over a loopback socket.
    if (local)
        dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

} // namespace

Connection::Connection(QObject *parent) : QObject(parent) { }

Connection::~Connection() { close(); }

bool Connection::isRemoteName(const QString &database)
{
    // "host:/path", "host/port:/path", "host:C:\path"; a bare "C:\path" is a local drive letter.
    static const QRegularExpression re(QStringLiteral("^([^:/\\\\]{2,}|[^:/\\\\]+/[^:/\\\\]+):"));
    return re.match(database).hasMatch();
}

Result<IAttachment *> Connection::attach(const ConnectionParams &params)
{
    FirebirdStatus st;
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = buildDpb(&st, params, !isRemoteName(params.database));
        const QByteArray name = nameBytes(params.database);
        IAttachment *attachment = FirebirdApi::provider()->attachDatabase(
            &st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        return attachment;
    } catch (const FbException &e) {
        if (dpb)
            dpb->dispose();
        return FirebirdApi::toError(e);
    }
}

void Connection::letGo(IAttachment *attachment)
{
    FirebirdStatus st;
    try {
        attachment->detach(&st);
    } catch (const FbException &) {
        // A lost connection cannot be detached cleanly; letting go of the handle is all there is.
        attachment->release();
    }
}

Result<void> Connection::open(const ConnectionParams &params)
{
    close();
    if (params.database.trimmed().isEmpty())
        return Error{tr("Veritabanı dosyası belirtilmemiş."), {}};
    Result<IAttachment *> attached = attach(params);
    if (!attached)
        return attached.error();
    m_attachment = attached.value();
    m_params = params;
    return success();
}

void Connection::close()
{
    if (!m_attachment && !m_lost)
        return;
    emit aboutToClose();
    if (m_attachment)
        letGo(m_attachment);
    m_attachment = nullptr;
    m_lost = false;
    emit closed();
}

Error Connection::noteError(const Error &error)
{
    if (!LostConnection::matches(error))
        return error;
    Error shown = LostConnection::describe(error, isRemote());
    if (!m_lost && m_attachment) {
        m_lost = true;
        emit connectionLost(shown);
    }
    return shown;
}

Result<void> Connection::reconnect()
{
    if (m_params.database.isEmpty())
        return FirebirdApi::notOpen();
    // The new attachment is made while the old handle still exists, so the two never share an
    // address and nothing prepared on the old one is taken for the new one's.
    Result<IAttachment *> attached = attach(m_params);
    if (!attached) {
        Error failed = attached.error();
        if (!LostConnection::matches(failed)) // e.g. the password was changed meanwhile
            return Error{OpenFailure::reason(failed, m_params.database), failed.codes};
        return noteError(failed);
    }
    IAttachment *old = m_attachment;
    m_attachment = attached.value();
    if (old)
        letGo(old);
    m_lost = false;
    emit reconnected();
    return success();
}

bool Connection::isOpen() const { return m_attachment != nullptr || m_lost; }

QString Connection::databaseName() const { return m_params.database; }

Result<void> Connection::createDatabase(const QString &path, const QString &sqlScript, int dialect)
{
    const bool local = !isRemoteName(path);
    if (local && QFileInfo::exists(path))
        return Error{tr("\"%1\" adlı veritabanı dosyası zaten var; üzerine yazılmaz.").arg(path), {}};

    ConnectionParams params;
    params.database = path;
    params.dialect = dialect;
    FirebirdStatus st;
    IXpbBuilder *dpb = nullptr;
    IAttachment *attachment = nullptr;
    try {
        dpb = buildDpb(&st, params, local);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
        const QByteArray name = nameBytes(path);
        attachment = FirebirdApi::provider()->createDatabase(&st, name.constData(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
        dpb->dispose();
    } catch (const FbException &e) {
        if (dpb)
            dpb->dispose();
        return FirebirdApi::toError(e);
    }

    Connection connection;
    connection.m_attachment = attachment;
    connection.m_params = params;
    Result<void> ran = ScriptRunner(&connection).run(sqlScript);
    if (ran)
        return success();

    // Drop the half-made database rather than leave a file that looks usable.
    FirebirdStatus dropStatus;
    try {
        connection.m_attachment->dropDatabase(&dropStatus);
        connection.m_attachment = nullptr;
    } catch (const FbException &) {
        connection.close();
    }
    if (local)
        QFile::remove(path);
    return ran;
}

} // namespace lorvan::db
