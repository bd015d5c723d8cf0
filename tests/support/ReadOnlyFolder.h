#pragma once

#include <QString>

namespace lorvan::test {

// Makes a folder refuse new files for as long as it lives, also for the superuser (who writes
// through permission bits): the folder is made immutable when the bits alone do not stop writing.
// Restores the folder when it goes out of scope.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // False when the folder still takes new files (the test cannot go on).
    bool isReadOnly() const { return m_readOnly; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_readOnly = false;
};

} // namespace lorvan::test
