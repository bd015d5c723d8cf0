#pragma once

#include "core/text/TextKey.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryFile>

namespace lorvan::xls {

// The workbook's shared string table (SST, with CONTINUE records where a string runs past a record),
// built as the cells arrive and kept in a temporary file: BIFF8 wants it before the sheets, so it
// can only be written into the workbook at the end.
// Short strings that repeat (towns, titles) share one entry; long texts, and anything after the
// first MaxSharedEntries distinct strings, get an entry per cell, which BIFF8 allows. That keeps the
// memory bounded however many rows are written.
class SharedStringTable {
public:
    static constexpr int MaxSharedLength = 128;
    static constexpr int MaxSharedEntries = 200000;

    bool open();
    QString errorString() const { return m_spool.errorString(); }

    // The entry index for the text, or -1 when the temporary file cannot be written.
    qint64 add(const QString &text);

    // Flushes the last record and fills in the counts; then device() holds the finished records.
    bool finish();
    QIODevice *device() { return &m_spool; }
    qint64 byteSize() const { return m_spooled; }

    // The EXTSST record that indexes the table, given where the SST record starts in the stream.
    QByteArray extSstRecord(qint64 sstStreamPosition) const;

private:
    void startRecord(quint16 type);
    bool flushRecord();
    void appendChars(const QString &text, qsizetype from, qsizetype count, bool compressed);

    struct Anchor {
        qint64 streamOffset; // from the start of the SST record
        quint16 recordOffset; // from the start of the record holding the string
    };

    QTemporaryFile m_spool;
    QHash<TextKey, quint32> m_shared;
    QList<Anchor> m_anchors; // every 8th string
    QByteArray m_record; // header and data of the record being filled
    qint64 m_spooled = 0;
    quint32 m_total = 0;
    quint32 m_unique = 0;
    bool m_finished = false;
};

} // namespace lorvan::xls
