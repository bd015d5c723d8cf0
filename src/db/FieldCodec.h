#pragma once

// Internal to the data layer: how column values travel in Firebird messages. Statements and datasets both decode
// and encode through here, so a value reads back the same whichever of them wrote or read it.

#include "core/Result.h"
#include "db/FieldType.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <functional>

namespace lorvan::db {

// One field of a message: its SQL type and where it sits.
struct MessageColumn {
    ColumnInfo info;
    unsigned type = 0; // SQL_* without the null bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0; // bytes in the message
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

class FieldCodec {
public:
    // The character set of binary text (CHAR/VARCHAR ... CHARACTER SET OCTETS): read as bytes.
    static constexpr unsigned OctetsCharSet = 1;

    using BlobReader = std::function<QByteArray(const ISC_QUAD &id)>;
    using BlobWriter = std::function<ISC_QUAD(const QByteArray &bytes)>;

    // Reads a column list from message metadata.
    static QList<MessageColumn> describe(Firebird::ThrowStatusWrapper *status, Firebird::IMessageMetadata *meta);
    // The kind of value a column hands out.
    static FieldType fieldType(unsigned sqlType, int subType, int scale);
    static bool isText(unsigned sqlType);
    static bool isBlob(unsigned sqlType);

    // ---- whole fields of a message ----
    // The field's value, an invalid QVariant for NULL. A blob is read at once through readBlob.
    static QVariant decode(const MessageColumn &column, const unsigned char *message, const BlobReader &readBlob);
    // Writes the value (invalid or null: NULL) into the message. bytes are the value's bytesOf() for text and
    // blob fields; a blob is created through writeBlob. A type the codec does not know is sent as NULL.
    static void encode(const MessageColumn &column, const QVariant &value, const QByteArray &bytes,
                       unsigned char *message, const BlobWriter &writeBlob);
    // The message field a parameter value travels in: the declared field for a blob, otherwise one fitting the
    // value (text and bytes as varying text in the column's character set, whole numbers as 64-bit integers,
    // fractions as doubles, dates as timestamps, a time of day as text); the database converts it.
    static MessageColumn parameterField(const MessageColumn &declared, const QVariant &value, const QByteArray &bytes);

    // ---- pieces, for storage that keeps the message bytes ----
    // A value of a fixed-size type (numbers, dates, times, booleans) as a message holds it at p.
    static QVariant decodeFixed(const MessageColumn &column, const unsigned char *p);
    // Writes a fixed-size value at p (column.length bytes); false for text and blobs, which have no fixed size.
    static bool encodeFixed(const MessageColumn &column, const QVariant &value, unsigned char *p);
    // The bytes of a text field at p: a varying field by its length word, a fixed one without trailing blanks.
    static QByteArray textBytes(const MessageColumn &column, const unsigned char *p);
    static QString decodeText(const char *bytes, qsizetype size);
    // A blob's content as the column hands it out: text for sub-type 1, the bytes otherwise.
    static QVariant decodeBlob(const MessageColumn &column, const QByteArray &bytes);
    // The bytes stored for a text or blob value: text in the Windows-1254 code page (refused when a character
    // does not fit), a byte array as it is, a time of day as "HH:mm:ss.zzz", anything else as its text.
    static Result<QByteArray> bytesOf(const QVariant &value);

    static bool isNull(const QVariant &value) { return !value.isValid() || value.isNull(); }
};

} // namespace lorvan::db
