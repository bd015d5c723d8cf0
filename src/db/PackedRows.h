#pragma once

// Internal to the data layer: the rows a dataset holds in memory.

#include "db/FieldCodec.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace lorvan::db {

// Rows kept packed: a null bitmap, then each non-null column in order. Text is a LEB128 length and the
// Windows-1254 bytes as the database sent them (decoded only when a cell is read); numbers and dates keep their
// message bytes; a blob is a tag byte, then either its 8-byte id (read on demand) or, for values written by this
// program, a length and the bytes.
class PackedRows {
public:
    // Reads a blob the database still holds; nullopt when that failed (the cell then reads as NULL).
    using BlobFetch = std::function<std::optional<QByteArray>(const ISC_QUAD &id)>;

    // Sets the columns and drops the rows.
    void setColumns(const QList<MessageColumn> &columns);
    const QList<MessageColumn> &columns() const { return m_columns; }

    int rowCount() const { return int(m_rows.size()); }
    void clear();
    void squeeze() { m_rows.squeeze(); }

    // Packs one fetched message of the columns' layout at the end.
    void appendMessage(const unsigned char *message);
    // Typed values as a dataset holds them (already checked against the columns).
    void insert(int row, const QList<QVariant> &values);
    void replace(int row, const QList<QVariant> &values);
    void remove(int row);

    QVariant value(int row, int column, const BlobFetch &fetchBlob) const;

    // Bytes held by the rows (row buffers and what each costs around it).
    qint64 memoryUsage() const;

private:
    QByteArray pack(const QList<QVariant> &values) const;
    // Where a cell starts, nullptr when it is NULL.
    const char *locate(int row, int column) const;
    void invalidate() { m_cachedRow = -1; }

    QList<MessageColumn> m_columns;
    QList<QByteArray> m_rows;
    int m_nullBytes = 0;
    std::vector<char> m_scratch;

    // Start of every column of the last row looked at: a grid reads a row's cells one by one.
    mutable int m_cachedRow = -1;
    mutable std::vector<int> m_cachedOffsets;
};

} // namespace lorvan::db
