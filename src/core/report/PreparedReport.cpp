/*
 * Keeps the pages of a run as serialized byte blocks with a paper size each, plus a shared table
 * of text styles that page items refer to by index. appendSerialized records each page's start
 * offset, then appends its bytes to an in-memory buffer. Once the buffer would pass the memory
 * limit, it moves everything to a temporary file and appends there from then on. readPage cuts a
 * page back out by its offsets, and page() also fills in the total page count. saveToFile and
 * loadFromFile write and read the same sequence: a header, the styles, then each page's paper and
 * bytes.
 */
#include "core/report/PreparedReport.h"

#include "core/files/AtomicFile.h"

#include "core/report/ReportError.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryFile>

namespace lorvan::report {

namespace {
// Checked first on load, together with the version, so that a file of another kind is refused
// before its contents are read.
constexpr quint32 kMagic = 0x4c565250; // "LVRP"
constexpr quint16 kFileVersion = 1;
// Upper bound on the style count read from a file, so that a corrupt count cannot make the loader
// loop or allocate without limit.
constexpr qint32 kMaxStyles = 65536;
} // namespace

PreparedReport::PreparedReport() = default;
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(PreparedReport &&other) noexcept = default;
PreparedReport &PreparedReport::operator=(PreparedReport &&other) noexcept = default;

// Interns a style. An equal style already seen returns its old index; a new one is appended and
// gets the next index. Page items can therefore store a small number instead of the whole style.
// Indexes are never reused or removed, so they stay valid for the life of the report.
int PreparedReport::styleIndex(const TextStyle &style)
{
    auto it = m_styleIndex.constFind(style);
    if (it != m_styleIndex.constEnd())
        return it.value();
    const int index = int(m_styles.size());
    m_styles.append(style);
    m_styleIndex.insert(style, index);
    return index;
}

void PreparedReport::appendPage(const PreparedPage &page) { appendSerialized(page.serialize(), page.paperSize()); }

// Pages are laid end to end, and each page's start is recorded before its bytes are appended.
// Example: pages of 100 and 250 bytes give offsets 0 and 100 with m_end 350, so page 1 spans bytes
// 100 to 350.
void PreparedReport::appendSerialized(const QByteArray &data, const QSizeF &paperMm)
{
    m_offsets.append(m_end);
    m_paper.append(paperMm);
    m_end += data.size();
    // The spill is decided only while still in memory. It moves the bytes already held to the
    // file, so the offsets recorded so far stay valid in the file.
    if (!m_file && m_memory.size() + data.size() > m_memoryLimit) {
        auto file = std::make_unique<QTemporaryFile>();
        // Without a temporary file the pages simply stay in memory.
        if (file->open() && file->write(m_memory) == m_memory.size()) {
            m_file = std::move(file);
            m_memory.clear();
            // clear() alone keeps the buffer's capacity, so squeeze() is what actually returns the
            // memory.
            m_memory.squeeze();
        }
    }
    if (m_file) {
        // The same file is also read by readPage, which moves its position, so each append seeks
        // back to the end first.
        m_file->seek(m_file->size());
        m_file->write(data);
    } else {
        m_memory.append(data);
    }
}

QByteArray PreparedReport::readPage(int index) const
{
    const qint64 start = m_offsets.at(index);
    // The last page has no following offset and ends at m_end instead.
    const qint64 end = index + 1 < m_offsets.size() ? m_offsets.at(index + 1) : m_end;
    if (!m_file)
        return m_memory.mid(start, end - start);
    m_file->seek(start);
    return m_file->read(end - start);
}

PreparedPage PreparedReport::page(int index) const
{
    // An index out of range gives an empty page rather than failing.
    if (index < 0 || index >= m_offsets.size())
        return {};
    PreparedPage page = PreparedPage::deserialize(readPage(index));
    const QString total = QString::number(pageCount());
    for (DrawItem &item : page.items()) {
        if (item.kind == DrawItem::Text && item.text.contains(QChar(kTotalPagesMark)))
            item.text.replace(QChar(kTotalPagesMark), total);
    }
    return page;
}

Result<void> PreparedReport::saveToFile(const QString &path) const
{
    files::AtomicFile file(path);
    if (!file.open())
        return reportError(QStringLiteral("Hazır rapor dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    QDataStream out(file.device());
    out.setVersion(QDataStream::Qt_6_4);
    // Layout: header, style count, then each style's fields in a fixed order that loadFromFile
    // must mirror exactly.
    out << kMagic << kFileVersion << qint32(m_styles.size());
    for (const TextStyle &s : m_styles)
        out << s.family << s.size << s.bold << s.italic << s.underline << qint32(s.flags) << s.color;
    out << qint32(pageCount());
    // Page bytes are read back through readPage, so memory-held and spilled pages are saved the
    // same way.
    for (int i = 0; i < pageCount(); ++i)
        out << m_paper.at(i) << readPage(i);
    // AtomicFile is committed only when the stream reported no error, so a failed write does not
    // replace the target.
    if (out.status() != QDataStream::Ok || !file.commit())
        return reportError(QStringLiteral("Hazır rapor dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    return success();
}

Result<PreparedReport> PreparedReport::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reportError(QStringLiteral("Hazır rapor dosyası açılamadı: %1 (%2)").arg(path, file.errorString()));
    // The size check happens before any reading, using the limit from the header.
    if (file.size() > kMaxFileSize)
        return reportError(QStringLiteral("Hazır rapor dosyası çok büyük (%1 bayt; en çok %2): %3")
                               .arg(file.size())
                               .arg(kMaxFileSize)
                               .arg(path));
    // One message serves every structural check below.
    const Error broken =
        reportError(QStringLiteral("Hazır rapor dosyası bozuk ya da başka bir programın: %1").arg(path));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 styles = 0;
    in >> magic >> version >> styles;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kFileVersion || styles < 0
        || styles > kMaxStyles)
        return broken;
    PreparedReport report;
    // Styles go through styleIndex, which merges duplicates. A file that lists the same style
    // twice ends with fewer styles than its count and is refused at the check below.
    for (qint32 i = 0; i < styles && in.status() == QDataStream::Ok; ++i) {
        TextStyle s;
        qint32 flags = 0;
        in >> s.family >> s.size >> s.bold >> s.italic >> s.underline >> flags >> s.color;
        s.flags = flags;
        report.styleIndex(s);
    }
    qint32 pages = 0;
    in >> pages;
    if (in.status() != QDataStream::Ok || pages < 0 || report.styles().size() != styles)
        return broken;
    for (qint32 i = 0; i < pages; ++i) {
        QSizeF paper;
        QByteArray data;
        in >> paper >> data;
        if (in.status() != QDataStream::Ok)
            return broken;
        // Pages are added through the same path as a run, so a large file may spill to a temporary
        // file too. A loaded report starts with a cut-text count of zero.
        report.appendSerialized(data, paper);
    }
    // Anything after the last page was not written by us.
    if (!in.atEnd())
        return broken;
    return report;
}

} // namespace lorvan::report
