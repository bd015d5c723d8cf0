#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace lorvan::xls {

// Builds BIFF records, little-endian, into a byte buffer. A record is opened with begin() and its
// length field is filled in by end(); records built here stay below the BIFF8 limit of 8224 data bytes.
class RecordBuffer {
public:
    static constexpr int MaxRecordData = 8224;

    void begin(quint16 type);
    void end();

    // A complete record with a fixed body.
    void record(quint16 type, const QByteArray &body);
    void record16(quint16 type, quint16 value);

    void u8(quint8 v) { *grow(1) = char(v); }
    void u16(quint16 v);
    void u32(quint32 v);
    void f64(double v);
    void bytes(const QByteArray &b) { m_data.append(b); }
    // BIFF8 unicode strings: "ShortXLUnicodeString" (8-bit length) and "XLUnicodeString" (16-bit length).
    void shortString(const QString &s);
    void longString(const QString &s);

    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }
    void clear() { m_data.clear(); }
    void reserve(qsizetype n) { m_data.reserve(n); }

private:
    void stringChars(const QString &s);
    // Room for n more bytes at the end, growing the buffer by doubling.
    char *grow(qsizetype n);

    QByteArray m_data;
    qsizetype m_open = -1; // start of the record being built
};

// True when every character fits the compressed (8-bit, Latin-1) form of a BIFF8 string.
bool fitsCompressed(const QString &s);

} // namespace lorvan::xls
