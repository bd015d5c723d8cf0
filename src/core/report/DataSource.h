#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace lorvan::report {

// The rows a report reads. The engine knows nothing of the database: the program adapts its datasets to this.
// value() reads the current row; pictures come as QByteArray. A source that was never moved reads the row it
// stands on, so a report without a data band prints the row the caller chose.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0; // -1 when the source does not know
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(int field) const = 0;

    // Field names compare without regard to letter case; -1 when there is no such field.
    virtual int fieldIndex(const QString &name) const;
    QVariant value(const QString &name) const;
};

} // namespace lorvan::report
