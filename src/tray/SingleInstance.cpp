#include "tray/SingleInstance.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace lorvan::tray {

SingleInstance::SingleInstance(const QString &lockPath) : m_path(lockPath) { }

QString SingleInstance::defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/LorvanTray.lock");
    return QDir::tempPath() + QStringLiteral("/LorvanTray-%1.lock").arg(getuid());
}

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // A companion that runs keeps its lock for as long as it runs.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

} // namespace lorvan::tray
