#pragma once

#include <QString>

namespace lorvan::test {

// Makes a file refuse every write for as long as it lives, also to the processes that hold it open
// already (chattr +i, which stops the superuser too). Restores the file when it goes out of scope.
class ImmutableFile {
public:
    explicit ImmutableFile(const QString &path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    // False when the file system or the user's rights do not allow it (the test cannot go on).
    bool isImmutable() const { return m_immutable; }
    // Makes the file writable again before the end of the scope.
    void release();

private:
    QString m_path;
    bool m_immutable = false;
};

} // namespace lorvan::test
