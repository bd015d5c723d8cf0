#include "tray/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace lorvan::tray {

namespace {
const QByteArray kShowCommands = QByteArrayLiteral("show-commands\n");
const QByteArray kDone = QByteArrayLiteral("ok\n");
} // namespace

SingleInstance::SingleInstance(const QString &lockPath, QObject *parent) : QObject(parent), m_path(lockPath) { }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/LorvanTray.lock");
    return QDir::tempPath() + QStringLiteral("/LorvanTray-%1.lock").arg(getuid());
}

QString SingleInstance::socketPath() const
{
    QString path = m_path;
    if (path.endsWith(QStringLiteral(".lock")))
        path.chop(5);
    return path + QStringLiteral(".socket");
}

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // A companion that runs keeps its lock for as long as it runs.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return false;
    listen();
    return true;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user may ask; the socket of a companion that died is ours to replace, as we hold the lock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        // The companion works without it; a second start then only says that one runs.
        qWarning("LorvanTray: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine()) {
                    // A line is short; anything longer without an end is not ours.
                    if (client->bytesAvailable() > 256)
                        client->abort();
                    return;
                }
                const QByteArray request = client->readLine(256);
                if (request == kShowCommands) {
                    client->write(kDone);
                    client->flush();
                    emit showCommandsRequested();
                }
                client->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::askFirstToShowCommands(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kShowCommands);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine(16) == kDone;
}

} // namespace lorvan::tray
