#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace lorvan::test {

// A real full disk: a small tmpfs of our own, filled but for the given free bytes, unmounted with the
// object (the filler is the file "dolgu"). Mounting needs root, which the tests run as; a test that cannot mount it
// fails, it never skips.
class FullDisk {
public:
    FullDisk() = default;
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mount(qint64 freeBytes);
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    bool m_mounted = false;
};

} // namespace lorvan::test
