/*
 * Writes a target through a temporary file beside it, which is renamed into place only after its
 * data is flushed and synced. A process-wide set holds the temporary paths this process is using,
 * so stale cleanup skips them and two objects in one process cannot share a name. Calls run open()
 * or reserve(), then writes, then commit() or discard(). fail() records the reason and discards,
 * and the destructor discards whatever was not committed.
 */
#include "core/files/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorvan::files {

namespace {

const QString kMarker = QStringLiteral(".lorvan-tmp-");

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Temporary files this process is writing right now: they are never stale, whatever their name says.
QMutex g_activeLock;
QSet<QString> g_active;

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only tests whether the process exists; EPERM means it exists under another user, so
    // it counts as alive.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

} // namespace

AtomicFile::AtomicFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath()) { }

AtomicFile::~AtomicFile() { discard(); }

QString AtomicFile::temporaryPathFor(const QString &target, qint64 pid)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + kMarker + QString::number(pid));
}

int AtomicFile::removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = QLatin1Char('.') + info.fileName() + kMarker;
    const QDir folder = info.absoluteDir();
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        // Only a suffix that parses wholly as a number marks a temporary file.
        const qint64 pid = name.mid(prefix.size()).toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QString path = folder.filePath(name);
        {
            QMutexLocker lock(&g_activeLock);
            if (g_active.contains(path))
                continue;
        }
        // A file with this process's id that is not in the active set is not being written, so it
        // is removed; another process's file is kept while that process runs.
        if (pid != qint64(::getpid()) && processAlive(pid))
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

void AtomicFile::setPermissions(QFileDevice::Permissions permissions)
{
    m_permissions = permissions;
    if (m_file.isOpen())
        m_file.setPermissions(permissions);
}

bool AtomicFile::fail(const QString &why)
{
    m_error = why;
    discard();
    return false;
}

bool AtomicFile::reserve()
{
    // Drops any earlier reservation, so one object can be reused for a new write.
    discard();
    m_error.clear();
    removeStaleTemporaries(m_target);
    m_temporary = temporaryPathFor(m_target, ::getpid());
    {
        QMutexLocker lock(&g_activeLock);
        // There is one temporary name per target per process: a second object writing the same
        // target is refused until the first commits or discards.
        if (g_active.contains(m_temporary)) {
            m_error = QStringLiteral("Bu dosya zaten yazılıyor.");
            return false;
        }
        g_active.insert(m_temporary);
    }
    m_active = true;
    return true;
}

bool AtomicFile::open()
{
    if (!reserve())
        return false;
    m_file.setFileName(m_temporary);
    // NewOnly refuses an existing file instead of truncating it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(m_file.errorString());
    return true;
}

bool AtomicFile::commit()
{
    if (!m_active) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Dosya yazılmak üzere açılmadı.");
        return false;
    }
    if (m_file.isOpen()) {
        // QFile keeps a failed write as its error until it is reset; a short write shows here too.
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            return fail(m_file.errorString());
        if (::fsync(m_file.handle()) != 0)
            return fail(systemError(errno));
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            return fail(m_file.errorString());
    } else {
        // Made by another writer from the name: it must be there, and on the disk.
        const int fd = ::open(QFile::encodeName(m_temporary).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return fail(systemError(errno));
        const bool synced = ::fsync(fd) == 0;
        // errno is read before close(), which may overwrite it.
        const int syncError = errno;
        ::close(fd);
        if (!synced)
            return fail(systemError(syncError));
    }

    const QFileInfo replaced(m_target);
    // Empty flags mean no permissions were given. Given ones must apply, while copying the
    // replaced file's permissions is best effort.
    if (m_permissions) {
        if (!QFile::setPermissions(m_temporary, m_permissions))
            return fail(QStringLiteral("Dosya izinleri ayarlanamadı."));
    } else if (replaced.exists()) {
        QFile::setPermissions(m_temporary, replaced.permissions());
    }

    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(m_target);
    if (m_replaceExisting) {
        if (::rename(from.constData(), to.constData()) != 0)
            return fail(systemError(errno));
    } else {
        // A hard link fails when the target exists, where a rename would replace it.
        if (::link(from.constData(), to.constData()) != 0)
            return fail(errno == EEXIST ? QStringLiteral("Dosya zaten var; üzerine yazılmadı.") : systemError(errno));
        ::unlink(from.constData());
    }
    {
        QMutexLocker lock(&g_activeLock);
        g_active.remove(m_temporary);
    }
    // Cleared so that the destructor's discard() leaves the renamed file alone; commit() returns
    // true whatever syncFolder returns.
    m_active = false;
    // The rename itself must survive a power cut as well.
    syncFolder(replaced.absolutePath());
    return true;
}

void AtomicFile::discard()
{
    if (!m_active)
        return;
    if (m_file.isOpen())
        m_file.close();
    // Resets the device error so that a later open() starts without the old failure.
    m_file.unsetError();
    // In reserve() mode this also removes the file the other writer made.
    QFile::remove(m_temporary);
    QMutexLocker lock(&g_activeLock);
    g_active.remove(m_temporary);
    m_active = false;
}

} // namespace lorvan::files
