/*
 * Appends little-endian BIFF fields to one growing byte array. begin() reserves a record header,
 * and end() later fills in its length, so only one record can be open at a time.
 */
#include "core/xls/RecordBuffer.h"

#include <algorithm>
#include <cstring>

namespace lorvan::xls {

bool fitsCompressed(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

void RecordBuffer::begin(quint16 type)
{
    Q_ASSERT(m_open < 0);
    m_open = m_data.size();
    u16(type);
    u16(0);
}

void RecordBuffer::end()
{
    Q_ASSERT(m_open >= 0);
    // The length leaves out the 4-byte type-and-length header. A record holding two u16 fields
    // gives size - start - 4 = 4.
    const qsizetype length = m_data.size() - m_open - 4;
    Q_ASSERT(length <= MaxRecordData);
    m_data[m_open + 2] = char(length & 0xFF);
    m_data[m_open + 3] = char((length >> 8) & 0xFF);
    m_open = -1;
}

void RecordBuffer::record(quint16 type, const QByteArray &body)
{
    begin(type);
    bytes(body);
    end();
}

void RecordBuffer::record16(quint16 type, quint16 value)
{
    begin(type);
    u16(value);
    end();
}

char *RecordBuffer::grow(qsizetype n)
{
    const qsizetype at = m_data.size();
    // Growing to at least twice the capacity, with 256 spare bytes on top, keeps many tiny appends
    // from reallocating each time.
    if (m_data.capacity() < at + n)
        m_data.reserve(std::max<qsizetype>(2 * m_data.capacity(), at + n + 256));
    m_data.resize(at + n);
    return m_data.data() + at;
}

void RecordBuffer::u16(quint16 v)
{
    char *p = grow(2);
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void RecordBuffer::u32(quint32 v)
{
    char *p = grow(4);
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
    p[2] = char((v >> 16) & 0xFF);
    p[3] = char(v >> 24);
}

void RecordBuffer::f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(quint32(bits & 0xFFFFFFFFu));
    u32(quint32(bits >> 32));
}

void RecordBuffer::shortString(const QString &s)
{
    Q_ASSERT(s.size() <= 255);
    u8(quint8(s.size()));
    stringChars(s);
}

void RecordBuffer::longString(const QString &s)
{
    Q_ASSERT(s.size() <= 0xFFFF);
    u16(quint16(s.size()));
    stringChars(s);
}

void RecordBuffer::stringChars(const QString &s)
{
    const bool compressed = fitsCompressed(s);
    char *p = grow(1 + s.size() * (compressed ? 1 : 2));
    *p++ = compressed ? 0 : 1;
    for (QChar c : s) {
        *p++ = char(c.unicode() & 0xFF);
        if (!compressed)
            *p++ = char(c.unicode() >> 8);
    }
}

} // namespace lorvan::xls
