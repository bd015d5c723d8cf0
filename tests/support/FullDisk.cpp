/*
 * Mounts a 1 MiB tmpfs on a temporary directory and fills it with one file until only the
 * requested bytes stay free; the destructor lazily detaches the mount.
 */
#include "support/FullDisk.h"

#include <QFile>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace lorvan::test {

bool FullDisk::mount(qint64 freeBytes)
{
    if (!m_dir.isValid())
        return false;
    m_path = QFile::encodeName(m_dir.path());
    if (::mount("tmpfs", m_path.constData(), "tmpfs", 0, "size=1m") != 0)
        return false;
    // Set before statvfs so the destructor unmounts even when the later steps fail.
    m_mounted = true;
    struct statvfs fs = {};
    if (::statvfs(m_path.constData(), &fs) != 0)
        return false;
    const qint64 available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    if (available <= freeBytes)
        return true;
    QFile filler(filePath(QStringLiteral("dolgu")));
    const QByteArray bytes(available - freeBytes, 'd');
    return filler.open(QIODevice::WriteOnly) && filler.write(bytes) == bytes.size() && filler.flush();
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        ::umount2(m_path.constData(), MNT_DETACH);
}

} // namespace lorvan::test
