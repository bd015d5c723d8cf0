#pragma once

#include <QByteArray>
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

namespace lorvan::fuzz {

// An in-memory file with a path, for readers that take a file name: each input replaces its content.
class FuzzFile {
public:
    FuzzFile() : m_fd(::memfd_create("lorvan-fuzz", 0)) { }
    ~FuzzFile() { ::close(m_fd); }
    FuzzFile(const FuzzFile &) = delete;
    FuzzFile &operator=(const FuzzFile &) = delete;

    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

    bool set(const uint8_t *data, size_t size)
    {
        return ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, data, size, 0) == ssize_t(size);
    }

private:
    int m_fd;
};

} // namespace lorvan::fuzz
