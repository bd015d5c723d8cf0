/*
 * Converts column values between QVariant and the raw bytes of a Firebird message buffer, in both
 * directions. describe reads each column's type, scale, length, character set and offsets from the
 * metadata once, and decode and encode then use such a MessageColumn to find the null flag and the
 * value inside a message. Text goes through textBytes and the Windows-1254 decoder unless its
 * character set is OCTETS, blob contents go through the caller's reader and writer callbacks, and
 * all other types go through decodeFixed and encodeFixed. For parameters, parameterField first
 * picks the field a value travels in, and bytesOf supplies the bytes for text and blob fields.
 */
#include "db/FieldCodec.h"

#include "core/text/Windows1254.h"
#include "db/FirebirdApi.h"

#include <QDateTime>

#include <ibase.h>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace lorvan::db {

namespace {

constexpr int kJulianDayOfIscEpoch = 2400001; // 1858-11-17, day 0 of ISC_DATE

// Copies through memcpy, so the read does not depend on p being aligned for T.
template <typename T> T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(unsigned char *p, T v) { std::memcpy(p, &v, sizeof v); }

QVariant scaled(qint64 value, int scale) { return double(value) / std::pow(10.0, -scale); }

// Reverses scaled: 123.45 with scale -2 becomes llround(12345.0) = 12345; with a scale of zero or
// more the value is taken as a whole number unchanged.
qint64 toScaled(const QVariant &v, int scale)
{
    if (scale >= 0)
        return v.toLongLong();
    return qint64(std::llround(v.toDouble() * std::pow(10.0, -scale)));
}

// ISC_DATE counts days from the epoch, so adding the epoch's Julian day gives Qt's Julian day: 0
// maps to 2400001, and daysOf subtracts it again.
QDate dateOf(ISC_DATE days) { return QDate::fromJulianDay(qint64(days) + kJulianDayOfIscEpoch); }
ISC_DATE daysOf(const QDate &date) { return ISC_DATE(date.toJulianDay() - kJulianDayOfIscEpoch); }

// Firebird counts the time of day in tenths of a millisecond.
QTime timeOf(ISC_TIME ticks) { return QTime::fromMSecsSinceStartOfDay(int(ticks / 10)); }
// For example 00:00:01.500 is 1500 ms and 15000 ticks; timeOf divides by 10 and so drops the tenth
// of a millisecond.
ISC_TIME ticksOf(const QTime &time) { return ISC_TIME(time.msecsSinceStartOfDay()) * 10; }

} // namespace

QList<MessageColumn> FieldCodec::describe(ThrowStatusWrapper *st, IMessageMetadata *meta)
{
    QList<MessageColumn> columns;
    // Null metadata gives an empty list rather than an error.
    if (!meta)
        return columns;
    const unsigned count = meta->getCount(st);
    columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        MessageColumn c;
        // The low bit of the reported type marks a nullable column; it is cleared so the type
        // compares equal to the plain SQL_* constants, and nullability is read separately below.
        c.type = meta->getType(st, i) & ~1u;
        c.subType = meta->getSubType(st, i);
        c.scale = meta->getScale(st, i);
        c.length = meta->getLength(st, i);
        c.charSet = meta->getCharSet(st, i);
        c.offset = meta->getOffset(st, i);
        c.nullOffset = meta->getNullOffset(st, i);
        const char *alias = meta->getAlias(st, i);
        const char *field = meta->getField(st, i);
        // A non-empty alias wins over the underlying field name, so a column renamed in the select
        // is found by its alias.
        c.info.name = QString::fromUtf8(alias && *alias ? alias : field);
        c.info.relation = QString::fromUtf8(meta->getRelation(st, i));
        c.info.type = fieldType(c.type, c.subType, c.scale);
        // Only text columns get a length, converted from the message's bytes to characters by the
        // character set.
        c.info.length = isText(c.type) ? FirebirdApi::charLength(c.length, c.charSet) : 0;
        c.info.nullable = meta->isNullable(st, i);
        columns.append(c);
    }
    return columns;
}

FieldType FieldCodec::fieldType(unsigned sqlType, int subType, int scale)
{
    // Integer types with a negative scale report Double, because decodeFixed hands them out as
    // scaled doubles.
    switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldType::Text;
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? FieldType::Double : FieldType::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldType::Double : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Double;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_BLOB:
        return subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

bool FieldCodec::isText(unsigned sqlType) { return sqlType == SQL_TEXT || sqlType == SQL_VARYING; }

bool FieldCodec::isBlob(unsigned sqlType) { return sqlType == SQL_BLOB; }

// ---- pieces -------------------------------------------------------------------------------------

QVariant FieldCodec::decodeFixed(const MessageColumn &c, const unsigned char *p)
{
    // Unscaled SHORT and LONG both come out as qint32 and INT64 as qint64, matching Integer and
    // BigInt in fieldType; a type not listed gives an invalid QVariant.
    switch (c.type) {
    case SQL_SHORT: {
        const auto v = load<qint16>(p);
        return c.scale < 0 ? scaled(v, c.scale) : QVariant(qint32(v));
    }
    case SQL_LONG: {
        const auto v = load<ISC_LONG>(p);
        return c.scale < 0 ? scaled(v, c.scale) : QVariant(qint32(v));
    }
    case SQL_INT64: {
        const auto v = load<ISC_INT64>(p);
        return c.scale < 0 ? scaled(v, c.scale) : QVariant(qint64(v));
    }
    case SQL_FLOAT:
        return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(dateOf(ts.timestamp_date), timeOf(ts.timestamp_time));
    }
    case SQL_TYPE_DATE:
        return dateOf(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return timeOf(load<ISC_TIME>(p));
    case SQL_BOOLEAN:
        // Any non-zero byte reads as true.
        return bool(*p);
    default:
        return {};
    }
}

bool FieldCodec::encodeFixed(const MessageColumn &c, const QVariant &v, unsigned char *p)
{
    // Returns false for any type not listed, and encode then marks the field NULL.
    switch (c.type) {
    case SQL_SHORT:
        store(p, qint16(toScaled(v, c.scale)));
        return true;
    case SQL_LONG:
        store(p, ISC_LONG(toScaled(v, c.scale)));
        return true;
    case SQL_INT64:
        store(p, ISC_INT64(toScaled(v, c.scale)));
        return true;
    case SQL_FLOAT:
        store(p, float(v.toDouble()));
        return true;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store(p, v.toDouble());
        return true;
    case SQL_TIMESTAMP: {
        // A date alone is that day at midnight.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = daysOf(dt.date());
        ts.timestamp_time = ticksOf(dt.time());
        store(p, ts);
        return true;
    }
    case SQL_TYPE_DATE:
        store(p, daysOf(v.toDate()));
        return true;
    case SQL_TYPE_TIME:
        store(p, ticksOf(v.toTime()));
        return true;
    case SQL_BOOLEAN:
        *p = v.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

QByteArray FieldCodec::textBytes(const MessageColumn &c, const unsigned char *p)
{
    // A VARYING field begins with a two-byte length word, and the bytes follow it.
    if (c.type == SQL_VARYING)
        return QByteArray(reinterpret_cast<const char *>(p + 2), load<ISC_USHORT>(p));
    qsizetype len = c.length;
    // CHAR values are padded with blanks to the full field length; trailing blanks are cut, so
    // "AB" in a five-byte field reads as "AB", and blanks the value really ended with are cut as
    // well.
    while (len > 0 && p[len - 1] == ' ')
        --len;
    return QByteArray(reinterpret_cast<const char *>(p), len);
}

QString FieldCodec::decodeText(const char *bytes, qsizetype size) { return text::Windows1254::decode(bytes, size); }

QVariant FieldCodec::decodeBlob(const MessageColumn &c, const QByteArray &bytes)
{
    if (c.subType == 1)
        return text::Windows1254::decode(bytes);
    return bytes;
}

Result<QByteArray> FieldCodec::bytesOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return text::Windows1254::encode(v.toString());
    case QMetaType::QByteArray:
        return v.toByteArray();
    case QMetaType::QTime:
        // Sent with milliseconds as text, since parameterField sends a time of day as varying text
        // for the database to convert.
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    default:
        return v.toString().toUtf8();
    }
}

// ---- whole fields -------------------------------------------------------------------------------

QVariant FieldCodec::decode(const MessageColumn &c, const unsigned char *message, const BlobReader &readBlob)
{
    // The null indicator is a short at nullOffset; any non-zero value means NULL and the value
    // bytes are not read.
    if (load<short>(message + c.nullOffset))
        return {};
    const unsigned char *p = message + c.offset;
    if (isText(c.type)) {
        const QByteArray bytes = textBytes(c, p);
        // OCTETS holds bytes, not characters of any code page.
        if ((c.charSet & 0xFF) == OctetsCharSet)
            return bytes;
        // Every other text is decoded as Windows-1254 whatever its character set; only the low
        // byte of charSet is compared above, as charLength also does.
        return decodeText(bytes.constData(), bytes.size());
    }
    if (isBlob(c.type))
        return decodeBlob(c, readBlob(load<ISC_QUAD>(p)));
    return decodeFixed(c, p);
}

void FieldCodec::encode(const MessageColumn &c, const QVariant &v, const QByteArray &bytes, unsigned char *message,
                        const BlobWriter &writeBlob)
{
    auto *nullFlag = reinterpret_cast<short *>(message + c.nullOffset);
    // A NULL only sets the flag to -1 and leaves the value bytes as they were.
    if (isNull(v)) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    unsigned char *p = message + c.offset;
    switch (c.type) {
    case SQL_VARYING: {
        // Bytes beyond the field length are cut: 12 bytes into a 10-byte field store 10 with a
        // length word of 10. A field from parameterField is already as long as the bytes.
        const auto len = ISC_USHORT(std::min<qsizetype>(bytes.size(), c.length));
        store(p, len);
        std::memcpy(p + 2, bytes.constData(), len);
        return;
    }
    case SQL_TEXT: {
        // The rest of a CHAR field is filled with blanks, the form textBytes trims again on
        // reading.
        const auto len = size_t(std::min<qsizetype>(bytes.size(), c.length));
        std::memcpy(p, bytes.constData(), len);
        std::memset(p + len, ' ', c.length - len);
        return;
    }
    case SQL_BLOB:
        // The blob is created first through writeBlob, and only its id goes into the message.
        store(p, writeBlob(bytes));
        return;
    default:
        // A type encodeFixed does not know is sent as NULL instead of leaving the value bytes
        // undefined.
        if (!encodeFixed(c, v, p))
            *nullFlag = -1;
        return;
    }
}

MessageColumn FieldCodec::parameterField(const MessageColumn &declared, const QVariant &v, const QByteArray &bytes)
{
    MessageColumn field = declared;
    // A NULL keeps the declared field because only the flag is written.
    if (isNull(v) || declared.type == SQL_BLOB)
        return field; // a blob is written as a blob, whatever the value
    auto asText = [&](unsigned charSet) {
        field.type = SQL_VARYING;
        // The length is at least 1, so an empty string still gets a one-byte field with a length
        // word of 0.
        field.length = unsigned(std::max<qsizetype>(1, bytes.size()));
        field.charSet = charSet;
    };
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // The declared character set is kept only when the declared column is text; otherwise
        // character set 0 is used.
        asText(isText(declared.type) ? declared.charSet : 0);
        break;
    // A bool stays a boolean only for a BOOLEAN column; elsewhere it falls through and is sent as
    // the 64-bit integer 0 or 1.
    case QMetaType::Bool:
        if (declared.type == SQL_BOOLEAN)
            break;
        Q_FALLTHROUGH();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        field.type = SQL_INT64;
        field.length = sizeof(ISC_INT64);
        // A scale of 0 makes toScaled send the number unchanged: 5 for a two-decimal column goes
        // as 5 and the database converts it, where the declared scale would have sent 500.
        field.scale = 0;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        field.type = SQL_DOUBLE;
        field.length = sizeof(double);
        field.scale = 0;
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // encodeFixed turns a QDate sent this way into that day at midnight.
        field.type = SQL_TIMESTAMP;
        field.length = sizeof(ISC_TIMESTAMP);
        break;
    default: // a time of day and anything else go as text; the database converts it
        asText(0);
        break;
    }
    return field;
}

} // namespace lorvan::db
