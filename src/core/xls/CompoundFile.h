#pragma once

#include <QString>

#include <memory>

namespace lorvan::xls {

// The OLE2 compound file around the workbook, written by libgsf: one stream, "Workbook".
class CompoundFile {
public:
    CompoundFile();
    ~CompoundFile();
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    // Creates (truncates) the file and opens its workbook stream. On failure errorString() says why.
    bool open(const QString &path);
    bool write(const char *data, qint64 size);
    // Finishes the container and closes the file.
    bool close();
    QString errorString() const { return m_error; }

private:
    struct Handles;
    std::unique_ptr<Handles> m_h;
    QString m_error;
};

} // namespace lorvan::xls
