#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace lorvan::tray {

// One companion per user: a lock file in the user's runtime folder, held while the companion runs.
// A lock left by a process that is gone is taken over. The companion holding the lock also listens
// on a local socket beside it, so that a second start can ask it to show its commands and end.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the lock (and listens); false when another companion of the
    // user runs.
    bool acquire();
    QString lockPath() const { return m_path; }
    QString socketPath() const;

    // From a second start: asks the running companion to show its commands. False when it did not
    // answer in time.
    bool askFirstToShowCommands(int timeoutMs = 5000) const;

    // $XDG_RUNTIME_DIR/LorvanTray.lock, or a per-user file in the temporary folder.
    static QString defaultLockPath();
    static QString alreadyRunningText() { return QStringLiteral("Lorvan Tray programı zaten çalışıyor."); }

signals:
    // Another start of the companion asked for the command window.
    void showCommandsRequested();

private:
    void listen();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace lorvan::tray
