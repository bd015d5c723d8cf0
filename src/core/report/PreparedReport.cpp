#include "core/report/PreparedReport.h"

#include <QTemporaryFile>

namespace lorvan::report {

PreparedReport::PreparedReport() = default;
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(PreparedReport &&other) noexcept = default;
PreparedReport &PreparedReport::operator=(PreparedReport &&other) noexcept = default;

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

void PreparedReport::appendPage(const PreparedPage &page)
{
    const QByteArray data = page.serialize();
    m_offsets.append(m_end);
    m_paper.append(page.paperSize());
    m_end += data.size();
    if (!m_file && m_memory.size() + data.size() > m_memoryLimit) {
        auto file = std::make_unique<QTemporaryFile>();
        // Without a temporary file the pages simply stay in memory.
        if (file->open() && file->write(m_memory) == m_memory.size()) {
            m_file = std::move(file);
            m_memory.clear();
            m_memory.squeeze();
        }
    }
    if (m_file) {
        m_file->seek(m_file->size());
        m_file->write(data);
    } else {
        m_memory.append(data);
    }
}

QByteArray PreparedReport::readPage(int index) const
{
    const qint64 start = m_offsets.at(index);
    const qint64 end = index + 1 < m_offsets.size() ? m_offsets.at(index + 1) : m_end;
    if (!m_file)
        return m_memory.mid(start, end - start);
    m_file->seek(start);
    return m_file->read(end - start);
}

PreparedPage PreparedReport::page(int index) const
{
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

} // namespace lorvan::report
