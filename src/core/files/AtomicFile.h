#pragma once

#include <QFile>
#include <QString>

namespace lorvan::files {

// Writes a file so that its readers only ever see the old content or the complete new one.
// The content goes to a temporary file beside the target (".<name>.lorvan-tmp-<pid>"), every write
// and the close are checked, the data reaches the disk (fsync), and only then does a rename put
// it in place of the target. On any failure the old file stays as it was, the temporary file is
// removed and errorString() says why. Temporary files that a killed run left for the same target
// are removed when the next one opens.
class AtomicFile {
public:
    explicit AtomicFile(const QString &target);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file and opens it for writing through device().
    bool open();
    // For writers that make the file themselves from a name (the database engine): nothing is
    // created, temporaryPath() is only reserved for this process.
    bool reserve();

    QIODevice *device() { return &m_file; }
    qint64 write(const QByteArray &data) { return m_file.write(data); }
    QString target() const { return m_target; }
    QString temporaryPath() const { return m_temporary; }

    // Permissions of the finished file; by default those of the file it replaces, or the usual
    // ones for a new file. Given after open(), they apply to the temporary file at once, so that a
    // private file is never readable by others while it is written.
    void setPermissions(QFileDevice::Permissions permissions);
    // Off: the rename fails rather than replace a file that appeared in the meantime.
    void setReplaceExisting(bool replace) { m_replaceExisting = replace; }

    // Flushes, checks, syncs and renames over the target. False: nothing was replaced.
    bool commit();
    // Drops the temporary file; the target stays untouched.
    void discard();

    QString errorString() const { return m_error; }

    // The temporary name of a target for the given process.
    static QString temporaryPathFor(const QString &target, qint64 pid);
    // Removes temporary files of the target whose process is gone; returns how many.
    static int removeStaleTemporaries(const QString &target);

private:
    bool fail(const QString &why);

    QString m_target;
    QString m_temporary;
    QFile m_file;
    QFileDevice::Permissions m_permissions;
    bool m_replaceExisting = true;
    bool m_active = false;
    QString m_error;
};

} // namespace lorvan::files
