#pragma once

#include "core/Result.h"
#include "core/report/PreparedPage.h"
#include "core/report/TextStyle.h"

#include <QHash>
#include <QList>

#include <memory>

class QTemporaryFile;

namespace lorvan::report {

// The pages a run produced. Pages are stored serialized: in memory while they are few, in a temporary file once
// they grow large, so that a report of thousands of pages does not hold them all as objects.
class PreparedReport {
public:
    // Stands in a prepared text for the page count, filled in when a page is read back: the count is known
    // only after the last page, and bands have fixed heights, so no second layout pass is needed for it.
    static constexpr char16_t kTotalPagesMark = u'\uE000';
    // Prepared files grow with their pages; beyond this they are refused before anything is read.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

    PreparedReport();
    ~PreparedReport();
    PreparedReport(PreparedReport &&other) noexcept;
    PreparedReport &operator=(PreparedReport &&other) noexcept;
    PreparedReport(const PreparedReport &) = delete;
    PreparedReport &operator=(const PreparedReport &) = delete;

    int pageCount() const { return int(m_offsets.size()); }
    QSizeF paperSize(int index) const { return m_paper.value(index); } // mm
    PreparedPage page(int index) const;

    const QList<TextStyle> &styles() const { return m_styles; }
    int styleIndex(const TextStyle &style);

    void appendPage(const PreparedPage &page);

    // How many printed bands (on a label sheet: how many labels) hold a text that had to be cut to
    // fit its box. Known for a report just run; a report read from a file counts 0.
    int bandsWithCutText() const { return m_bandsWithCutText; }
    void noteBandWithCutText() { ++m_bandsWithCutText; }

    // A prepared report kept as a file, to be opened again without the data it was made from.
    Result<void> saveToFile(const QString &path) const;
    static Result<PreparedReport> loadFromFile(const QString &path);
    // Bytes kept in memory for pages (the rest lies in the temporary file).
    qint64 memoryBytes() const { return m_memory.size(); }

    // Spill threshold; tests lower it to see the file path work.
    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }

private:
    QByteArray readPage(int index) const;
    void appendSerialized(const QByteArray &data, const QSizeF &paperMm);

    QList<TextStyle> m_styles;
    QHash<TextStyle, int> m_styleIndex;
    QList<qint64> m_offsets; // start of each page, plus running end in m_end
    QList<QSizeF> m_paper;
    qint64 m_end = 0;
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_memoryLimit = 8 * 1024 * 1024;
    int m_bandsWithCutText = 0;
};

} // namespace lorvan::report
