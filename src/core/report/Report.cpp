/*
 * Holds a report layout as a list of pages plus script and variable settings, and moves it to and
 * from XML through LayoutReader and LayoutWriter. Both loaders start by resetting the layout to
 * empty. The layout is replaced only when parsing succeeds, so a failed load leaves an empty
 * layout instead of a half-read one. Lookups walk pages, then bands, then objects in design order
 * and return the first case-insensitive name match.
 */
#include "core/report/Report.h"

#include "core/files/AtomicFile.h"
#include "core/report/LayoutReader.h"
#include "core/report/LayoutWriter.h"
#include "core/report/ReportError.h"

#include <QFile>

namespace lorvan::report {

// Assigns a fresh default Report, which drops pages, variables and script in one step.
void Report::clear() { *this = Report(); }

Result<void> Report::loadFromFile(const QString &path)
{
    // Cleared before any check, so every error path below returns with an empty layout.
    clear();
    // A report whose file was not found goes on with an empty layout: the caller passes an empty path then.
    if (path.isEmpty())
        return success();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reportError(QStringLiteral("Rapor dosyası açılamadı: %1 (%2)").arg(path, file.errorString()));
    // Real layouts are some ten kilobytes; a huge file is not one, and reading it would take memory
    // many times its size.
    if (file.size() > kMaxLayoutFileSize)
        return reportError(QStringLiteral("Rapor dosyası çok büyük (%1 bayt; en çok %2): %3")
                               .arg(file.size())
                               .arg(kMaxLayoutFileSize)
                               .arg(path));
    // Reads one byte past the limit. A file that grew after the size check is then caught by the
    // length test that follows.
    const QByteArray xml = file.read(kMaxLayoutFileSize + 1);
    if (xml.size() > kMaxLayoutFileSize)
        return reportError(QStringLiteral("Rapor dosyası çok büyük: %1").arg(path));
    if (auto loaded = loadFromXml(xml); !loaded) {
        // loadFromXml already clears on a parse failure; clearing again keeps the empty-on-error
        // rule even if that changes.
        clear();
        // The reader's message is kept and the path added on its own line.
        return reportError(QStringLiteral("%1\nDosya: %2").arg(loaded.error().message, path));
    }
    return success();
}

Result<void> Report::loadFromXml(const QByteArray &xml)
{
    clear();
    // The whole layout is parsed into a separate Report and moved in only on success.
    Result<Report> read = LayoutReader::read(xml);
    if (!read)
        return read.error();
    *this = std::move(read).value();
    return success();
}

Result<void> Report::saveToFile(const QString &path) const
{
    files::AtomicFile file(path);
    if (!file.open())
        return reportError(QStringLiteral("Rapor dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    // The write result is not checked here; commit is what decides success.
    file.write(toXml());
    if (!file.commit())
        return reportError(QStringLiteral("Rapor dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    return success();
}

QByteArray Report::toXml() const { return LayoutWriter::write(*this); }

ReportPage &Report::addPage(ReportPage page)
{
    m_pages.push_back(std::move(page));
    // Returns a reference into the vector; a later addPage can reallocate and invalidate it.
    return m_pages.back();
}

ReportPage *Report::findPage(const QString &name)
{
    for (ReportPage &page : m_pages) {
        // Names are compared case-insensitively, and the first page in order wins.
        if (page.name().compare(name, Qt::CaseInsensitive) == 0)
            return &page;
    }
    return nullptr;
}

ReportBand *Report::findBand(const QString &name)
{
    for (ReportPage &page : m_pages) {
        if (ReportBand *band = page.findBand(name))
            return band;
    }
    return nullptr;
}

ReportObject *Report::findObject(const QString &name)
{
    for (ReportPage &page : m_pages) {
        // Bands are iterated const, but ReportBand::findObject still returns a mutable object
        // pointer.
        for (const ReportBand &band : page.bands()) {
            if (ReportObject *object = band.findObject(name))
                return object;
        }
    }
    return nullptr;
}

} // namespace lorvan::report
