#pragma once

#include "core/Result.h"
#include "db/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace lorvan::db {

class Transaction;

// One SQL statement with named parameters (":NAME"; the same name may appear more than once).
// Values are typed: QString (stored as Windows-1254, a character the code page cannot hold is
// refused before anything is sent), qint32/qint64, double, QDateTime (dialect 1 dates carry the
// time), QByteArray for binary blobs, an invalid QVariant for NULL.
class Statement {
public:
    explicit Statement(Transaction *transaction, const QString &sql = {});
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void setSql(const QString &sql);
    QString sql() const;
    // Parameter names in order of first appearance, upper case.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;

    void setParam(const QString &name, const QVariant &value);
    void clearParams();

    // Runs a statement without a result set; returns the rows it affected.
    Result<int> execute();

    // Prepares the statement without running it: columnCount() and columns() then describe its result.
    Result<void> prepare();

    // Opens the result set; then next() moves to each row until it returns false.
    Result<void> open();
    bool next();
    void close();
    bool isOpen() const;
    // Set when next() stopped on an error rather than at the end.
    const Error &fetchError() const;

    // Opens, reads the first column of the first row, closes. Invalid QVariant when no row.
    Result<QVariant> scalar();

    int columnCount() const;
    ColumnInfo column(int index) const;
    QList<ColumnInfo> columns() const;
    int columnIndex(const QString &name) const; // -1 if none, case-insensitive
    QVariant value(int column) const;
    QVariant value(const QString &name) const;

    // The one quoting helper for SQL text: wraps in single quotes, doubling each quote inside.
    static QString quoted(const QString &value);

    // ":NAME" parameters to "?" placeholders, skipping quoted text and comments.
    // names receives one entry per placeholder, upper case.
    static QString translateParams(const QString &sql, QStringList *names);

private:
    friend class Dataset;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lorvan::db
