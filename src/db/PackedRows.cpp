/*
 * Keeps a dataset's rows as compact byte strings instead of lists of QVariant. Fetched messages
 * are copied in by appendMessage without decoding, rows edited by the program are built from typed
 * values by pack, and value decodes one cell when it is asked for, fetching blobs that are stored
 * only as ids. Each row starts with a null bitmap of m_nullBytes bytes, followed by the cell bytes
 * of the non-null columns only, so where a cell starts depends on the nulls and lengths before it.
 * locate finds that position and remembers the offsets of the last row it read, and every change
 * to the rows calls invalidate so those offsets are worked out again.
 */
#include "db/PackedRows.h"

#include <ibase.h>

#include <cstring>

namespace lorvan::db {

namespace {

// Tag byte written before a blob cell. BlobById means an 8-byte ISC_QUAD id follows, read only
// when the cell is read; BlobInline means a length and the blob's bytes follow.
enum : unsigned char { BlobById = 0, BlobInline = 1 };

// Writes n as LEB128: seven bits per byte, low bits first, with the high bit set on every byte but
// the last. Returns the byte after it. For example 300 becomes 0xAC 0x02, and a 32-bit value takes
// at most five bytes.
inline char *putLength(char *p, quint32 n)
{
    while (n >= 0x80) {
        *p++ = char((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *p++ = char(n);
    return p;
}

// Reads a length written by putLength and returns the byte after it. For example, reading 0xAC
// 0x02 gives 0x2C | 2 << 7 = 300.
inline const char *getLength(const char *p, quint32 *n)
{
    quint32 v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= quint32(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
        shift += 7;
    }
    *n = v;
    return p;
}

const unsigned char *bytes(const char *p) { return reinterpret_cast<const unsigned char *>(p); }

} // namespace

void PackedRows::setColumns(const QList<MessageColumn> &columns)
{
    m_columns = columns;
    m_rows.clear();
    // One null bit per column, rounded up to whole bytes, so 9 columns need 2 bytes.
    m_nullBytes = int((columns.size() + 7) / 8);
    size_t max = size_t(m_nullBytes);
    for (const MessageColumn &c : columns)
        max += FieldCodec::isText(c.type) ? c.length + 5 : FieldCodec::isBlob(c.type) ? 9 : c.length;
    m_scratch.assign(max, 0);
    invalidate();
}

void PackedRows::clear()
{
    m_rows.clear();
    invalidate();
}

// The hot path of opening a dataset: no QVariant, no decoding.
void PackedRows::appendMessage(const unsigned char *msg)
{
    char *base = m_scratch.data();
    // The scratch buffer is reused for every row, so the previous row's bitmap must be cleared;
    // the cell bytes are only overwritten as far as p goes.
    std::memset(base, 0, size_t(m_nullBytes));
    char *p = base + m_nullBytes;
    const int n = int(m_columns.size());
    for (int i = 0; i < n; ++i) {
        const MessageColumn &c = m_columns.at(i);
        // The message's null indicator is a short at nullOffset. A nonzero value sets bit i&7 of
        // byte i>>3, and no cell bytes are written for that column.
        if (*reinterpret_cast<const short *>(msg + c.nullOffset)) {
            base[i >> 3] |= char(1 << (i & 7));
            continue;
        }
        const unsigned char *src = msg + c.offset;
        switch (c.type) {
        case SQL_VARYING: {
            // A VARCHAR in the message is a 2-byte length followed by that many bytes.
            const auto len = *reinterpret_cast<const ISC_USHORT *>(src);
            p = putLength(p, len);
            std::memcpy(p, src + 2, len);
            p += len;
            break;
        }
        case SQL_TEXT: {
            // A fixed CHAR arrives padded with blanks to its width. The blanks are dropped, so the
            // stored length is that of the text itself.
            unsigned len = c.length;
            while (len > 0 && src[len - 1] == ' ')
                --len;
            p = putLength(p, len);
            std::memcpy(p, src, len);
            p += len;
            break;
        }
        case SQL_BLOB:
            *p++ = char(BlobById);
            std::memcpy(p, src, sizeof(ISC_QUAD));
            p += sizeof(ISC_QUAD);
            break;
        default:
            // Numbers, dates and times keep their message bytes unchanged, so decodeFixed can read
            // them back later at the same width.
            std::memcpy(p, src, c.length);
            p += c.length;
            break;
        }
    }
    // The row is copied out of the scratch buffer at the length actually used.
    m_rows.append(QByteArray(base, p - base));
}

QByteArray PackedRows::pack(const QList<QVariant> &values) const
{
    // Lays out a row exactly as appendMessage does, so locate and value read both kinds of row
    // alike. A missing value index yields a default QVariant from values.value.
    QByteArray out(m_nullBytes, '\0');
    char tmp[16];
    for (int i = 0; i < m_columns.size(); ++i) {
        const MessageColumn &c = m_columns.at(i);
        const QVariant &v = values.value(i);
        if (FieldCodec::isNull(v)) {
            out[i >> 3] = char(out.at(i >> 3) | char(1 << (i & 7)));
            continue;
        }
        if (FieldCodec::isText(c.type) || FieldCodec::isBlob(c.type)) {
            QByteArray data = FieldCodec::bytesOf(v).value();
            // As the database hands a fixed-width text back: without the blanks that fill it.
            if (c.type == SQL_TEXT) {
                qsizetype len = data.size();
                while (len > 0 && data.at(len - 1) == ' ')
                    --len;
                data.truncate(len);
            }
            // Blob values written here have no database id yet, so their bytes are stored inline
            // behind the BlobInline tag.
            if (FieldCodec::isBlob(c.type))
                out.append(char(BlobInline));
            out.append(tmp, putLength(tmp, quint32(data.size())) - tmp);
            out.append(data);
            continue;
        }
        // A type without a codec (none of the schema's) keeps zero bytes of its width.
        if (c.length > sizeof tmp) {
            out.append(QByteArray(qsizetype(c.length), '\0'));
            continue;
        }
        // tmp is zeroed so that any bytes encodeFixed leaves unwritten are stored as zero.
        std::memset(tmp, 0, sizeof tmp);
        FieldCodec::encodeFixed(c, v, reinterpret_cast<unsigned char *>(tmp));
        out.append(tmp, qsizetype(c.length));
    }
    return out;
}

void PackedRows::insert(int row, const QList<QVariant> &values)
{
    // Inserting or removing shifts the row indices, so the cached offsets could belong to another
    // row; invalidate drops them.
    m_rows.insert(row, pack(values));
    invalidate();
}

void PackedRows::replace(int row, const QList<QVariant> &values)
{
    m_rows[row] = pack(values);
    invalidate();
}

void PackedRows::remove(int row)
{
    m_rows.removeAt(row);
    invalidate();
}

// The null check comes before the cache, so a NULL cell costs no walk. For a new row the walk
// records where every column starts. A NULL column gets the position of the next cell and does not
// advance p, so the later cells of the same row are found directly.
const char *PackedRows::locate(int row, int col) const
{
    const QByteArray &data = m_rows.at(row);
    const char *base = data.constData();
    if (base[col >> 3] & (1 << (col & 7)))
        return nullptr;
    if (m_cachedRow != row) {
        m_cachedOffsets.resize(size_t(m_columns.size()));
        const char *p = base + m_nullBytes;
        for (int i = 0; i < m_columns.size(); ++i) {
            m_cachedOffsets[size_t(i)] = int(p - base);
            if (base[i >> 3] & (1 << (i & 7)))
                continue;
            const MessageColumn &c = m_columns.at(i);
            quint32 len = 0;
            if (FieldCodec::isText(c.type)) {
                p = getLength(p, &len);
                p += len;
            } else if (FieldCodec::isBlob(c.type)) {
                // The tag decides how far to step: an id has a fixed width, while an inline blob
                // carries its own length.
                if (*p++ == char(BlobById)) {
                    p += sizeof(ISC_QUAD);
                } else {
                    p = getLength(p, &len);
                    p += len;
                }
            } else {
                p += c.length;
            }
        }
        m_cachedRow = row;
    }
    return base + m_cachedOffsets[size_t(col)];
}

QVariant PackedRows::value(int row, int col, const BlobFetch &fetchBlob) const
{
    // A row or column out of range reads as NULL, just like a NULL cell.
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns.size())
        return {};
    const char *p = locate(row, col);
    if (!p)
        return {};
    const MessageColumn &c = m_columns.at(col);
    quint32 len = 0;
    if (FieldCodec::isText(c.type)) {
        p = getLength(p, &len);
        return FieldCodec::decodeText(p, len);
    }
    if (FieldCodec::isBlob(c.type)) {
        // Inline blobs were written by pack and decode from their own bytes. Otherwise the id is
        // copied out with memcpy, because the cell may sit at any offset in the row, and fetchBlob
        // reads the blob; a failed fetch reads as NULL.
        if (*p == char(BlobInline)) {
            p = getLength(p + 1, &len);
            return FieldCodec::decodeBlob(c, QByteArray(p, len));
        }
        ISC_QUAD id;
        std::memcpy(&id, p + 1, sizeof id);
        const std::optional<QByteArray> fetched = fetchBlob(id);
        if (!fetched)
            return {};
        return FieldCodec::decodeBlob(c, *fetched);
    }
    return FieldCodec::decodeFixed(c, bytes(p));
}

qint64 PackedRows::memoryUsage() const
{
    qint64 total = 0;
    for (const QByteArray &row : m_rows)
        total += row.capacity() + qint64(sizeof(QByteArray)) + 16;
    return total;
}

} // namespace lorvan::db
