#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace lorvan::tray {

// One companion per user: a lock file in the user's runtime folder, held while the companion runs.
// A lock left by a process that is gone is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());

    // True when this process now holds the lock; false when another companion of the user runs.
    bool acquire();
    QString lockPath() const { return m_path; }

    // $XDG_RUNTIME_DIR/LorvanTray.lock, or a per-user file in the temporary folder.
    static QString defaultLockPath();
    static QString alreadyRunningText() { return QStringLiteral("Lorvan Tray programı zaten çalışıyor."); }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace lorvan::tray
