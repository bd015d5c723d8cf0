#pragma once

#include "core/Result.h"
#include "core/report/PreparedReport.h"
#include "core/report/Report.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

#include <functional>

namespace lorvan::report {

class DataSource;

// Runs a layout over its datasets and produces the prepared pages.
//
// Per page of the layout: the page's start handler, the report title, the page header on every page, then the
// master data band once per row of its dataset (columns left to right, then down; a row of bands starts on a page
// only when its full height fits above the page footer), group headers and footers when their condition changes,
// the report summary, and the page footer at the bottom of every page.
//
// The layout is copied for each run: what the script changes (hidden objects, conditions) lasts for that run only.
class ReportRunner {
public:
    // Answers a report variable ("TIP", "BOS"); asked once per run, when the report first needs the value.
    using VariableProvider = std::function<QVariant(const QString &name)>;
    // Told of every finished page (the count so far); returning false stops the run.
    using ProgressHandler = std::function<bool(int pages)>;
    // The current row of a dataset as a vCard, for barcodes whose content is the card.
    using VCardMaker = std::function<QString(const DataSource &row)>;

    explicit ReportRunner(const Report &layout);

    // Datasets by the name the layout uses ("Kartlar", "EtiketKart"); the runner does not own them.
    void setDataSource(const QString &name, DataSource *source);
    void setVariableProvider(VariableProvider provider);
    void setProgressHandler(ProgressHandler handler);
    // Without one, a barcode of the card as a vCard prints as a refused code.
    void setVCardMaker(VCardMaker maker) { m_vcardMaker = std::move(maker); }
    // The moment [Date] and [Time] print; now unless set.
    void setPrintTime(const QDateTime &when) { m_printTime = when; }
    // Prepared pages beyond this many bytes go to a temporary file.
    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }

    Result<PreparedReport> run() const;

private:
    Report m_layout;
    QHash<QString, DataSource *> m_sources; // upper-cased names
    VariableProvider m_provider;
    ProgressHandler m_progress;
    VCardMaker m_vcardMaker;
    QDateTime m_printTime;
    qint64 m_memoryLimit = 8 * 1024 * 1024;
};

} // namespace lorvan::report
