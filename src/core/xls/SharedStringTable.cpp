/*
 * Builds the SST record and its CONTINUE records in a temporary file as strings are added. add()
 * counts every call and reuses a known index for repeated short strings. Otherwise it appends the
 * string, opening a CONTINUE record whenever the 8224-byte data limit is reached, and every eighth
 * new string leaves an anchor for EXTSST. open() comes before add(), and finish() patches the
 * counts after the last add().
 */
#include "core/xls/SharedStringTable.h"

#include "core/xls/RecordBuffer.h"

#include <QDir>

namespace lorvan::xls {

namespace {

constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecExtSst = 0x00FF;
constexpr int AnchorStep = 8;

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

} // namespace

bool SharedStringTable::open()
{
    m_spool.setFileTemplate(QDir::temp().filePath(QStringLiteral("lorvan-sst-XXXXXX")));
    if (!m_spool.open())
        return false;
    startRecord(RecSst);
    put32(m_record, 0); // total and unique counts, filled in by finish()
    put32(m_record, 0);
    return true;
}

void SharedStringTable::startRecord(quint16 type)
{
    m_record.clear();
    put16(m_record, type);
    put16(m_record, 0);
}

bool SharedStringTable::flushRecord()
{
    // The length leaves out the 4-byte header. m_spooled then holds the SST bytes written so far,
    // which is what anchor stream offsets are measured from.
    const qsizetype length = m_record.size() - 4;
    m_record[2] = char(length & 0xFF);
    m_record[3] = char(length >> 8);
    if (m_spool.write(m_record) != m_record.size())
        return false;
    m_spooled += m_record.size();
    return true;
}

qint64 SharedStringTable::add(const QString &text)
{
    Q_ASSERT(!m_finished);
    ++m_total;
    const bool shareable = text.size() <= MaxSharedLength;
    if (shareable) {
        const auto it = m_shared.constFind(TextKey{text});
        if (it != m_shared.cend())
            return it.value();
    }

    const bool compressed = fitsCompressed(text);
    const int charSize = compressed ? 1 : 2;
    // A string's header (length and flags) never splits, and starts with at least one character.
    const qsizetype header = 3;
    // The 3-byte header plus one character must fit in the record. With 8220 data bytes used, an
    // uncompressed string needs 5 bytes, so it starts a new CONTINUE record.
    if (m_record.size() - 4 + header + charSize > RecordBuffer::MaxRecordData) {
        if (!flushRecord())
            return -1;
        startRecord(RecContinue);
    }
    if (m_unique % AnchorStep == 0)
        m_anchors.append({m_spooled + m_record.size(), quint16(m_record.size())});
    put16(m_record, quint16(text.size()));
    m_record.append(char(compressed ? 0 : 1));

    qsizetype done = 0;
    while (done < text.size()) {
        // Room is counted in whole characters. With one byte left and 2-byte characters it is 0,
        // and that byte stays unused.
        const qsizetype room = (RecordBuffer::MaxRecordData - (m_record.size() - 4)) / charSize;
        if (room == 0) {
            if (!flushRecord())
                return -1;
            // The rest continues in a CONTINUE record that restates the character width.
            startRecord(RecContinue);
            m_record.append(char(compressed ? 0 : 1));
            continue;
        }
        const qsizetype n = qMin(room, text.size() - done);
        appendChars(text, done, n, compressed);
        done += n;
    }

    // Indexes run from 0 in order of first appearance. A new index is still returned when the hash
    // is full; it just cannot be reused.
    const quint32 index = m_unique++;
    if (shareable && m_shared.size() < MaxSharedEntries)
        m_shared.insert(TextKey{text}, index);
    return index;
}

void SharedStringTable::appendChars(const QString &text, qsizetype from, qsizetype count, bool compressed)
{
    const QChar *c = text.constData() + from;
    if (compressed) {
        const qsizetype at = m_record.size();
        m_record.resize(at + count);
        char *out = m_record.data() + at;
        for (qsizetype i = 0; i < count; ++i)
            out[i] = char(c[i].unicode());
    } else {
        const qsizetype at = m_record.size();
        m_record.resize(at + 2 * count);
        char *out = m_record.data() + at;
        for (qsizetype i = 0; i < count; ++i) {
            out[2 * i] = char(c[i].unicode() & 0xFF);
            out[2 * i + 1] = char(c[i].unicode() >> 8);
        }
    }
}

bool SharedStringTable::finish()
{
    if (m_finished)
        return true;
    if (!flushRecord())
        return false;
    m_finished = true;
    // Once no string can be added, the hash only costs memory.
    m_shared.clear();
    QByteArray counts;
    put32(counts, m_total);
    put32(counts, m_unique);
    // The counts sit right after the SST header, at offset 4 of the file. The final seek(0) lets
    // the copy into the workbook read from the start.
    if (!m_spool.flush() || !m_spool.seek(4) || m_spool.write(counts) != counts.size() || !m_spool.flush())
        return false;
    return m_spool.seek(0);
}

QByteArray SharedStringTable::extSstRecord(qint64 sstStreamPosition) const
{
    // Excel's own choice: at most 128 buckets, at least 8 strings each.
    int perBucket = qMax<int>(AnchorStep, int((m_unique + 127) / 128));
    perBucket = (perBucket + AnchorStep - 1) / AnchorStep * AnchorStep;
    QByteArray body;
    put16(body, quint16(perBucket));
    for (qsizetype i = 0; i < m_anchors.size(); i += perBucket / AnchorStep) {
        put32(body, quint32(sstStreamPosition + m_anchors[i].streamOffset));
        put16(body, m_anchors[i].recordOffset);
        put16(body, 0);
    }
    RecordBuffer r;
    r.record(RecExtSst, body);
    return r.data();
}

} // namespace lorvan::xls
