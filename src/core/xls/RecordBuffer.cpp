#include "core/xls/RecordBuffer.h"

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

void RecordBuffer::u16(quint16 v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    m_data.append(b, 2);
}

void RecordBuffer::u32(quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    m_data.append(b, 4);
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
    if (fitsCompressed(s)) {
        u8(0);
        for (QChar c : s)
            u8(quint8(c.unicode()));
    } else {
        u8(1);
        for (QChar c : s)
            u16(c.unicode());
    }
}

} // namespace lorvan::xls
