/*
 * Turns a report layout and its data sources into a PreparedReport. ReportRunner::run builds a Run
 * object that holds a copy of the layout, the named sources and the program's callbacks, then
 * calls execute. execute loads the script, calls onStart, lays out each page in turn, and calls
 * onFinish. For each page the Run picks the data source and the first master data band, then opens
 * a page with titles and headers. It walks the rows with group headers and footers and columns,
 * adds summaries, and closes each page with its footers. Texts are expanded through bracket
 * expressions, resolved once per object into segments and cached. Run is also the ScriptContext
 * the script sees. The first error is stored and stops all further work.
 */
#include "core/report/ReportRunner.h"

#include "core/StopRequest.h"

#include "core/report/BarcodeObject.h"
#include "core/report/DataSource.h"
#include "core/report/LineObject.h"
#include "core/report/MemoryDataSource.h"
#include "core/report/PagePainter.h"
#include "core/report/PictureObject.h"
#include "core/report/ReportError.h"
#include "core/report/ScriptContext.h"
#include "core/report/ScriptHost.h"
#include "core/report/TextFitter.h"
#include "core/report/TextObject.h"
#include "core/report/TextTemplate.h"
#include "core/report/Units.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace lorvan::report {

namespace {

// Tolerance for comparing accumulated band heights with the page limit.
constexpr double kEpsilon = 1e-6;

// Formats a value for printing: null gives empty, dates use day.month.year, and binary columns
// print nothing.
QString displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        // Dates carry a time of day in the database; midnight means a date only.
        const QDateTime when = value.toDateTime();
        // A value at exactly 00:00 prints as a date alone; any other time adds hours and minutes.
        if (when.time() == QTime(0, 0))
            return when.date().toString(QStringLiteral("dd.MM.yyyy"));
        return when.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits with 'g' print 2.5 as "2.5" and 0.1 as "0.1", without
        // trailing zeros or binary noise.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return {}; // a picture or other binary column has no text
    default:
        return value.toString();
    }
}

// Letters, digits and underscore only; QChar counts non-ASCII letters as letters too. resolve uses
// this test to send a bare name to field or variable lookup rather than to the script.
bool isIdentifier(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// One resolved piece of a text. text holds the literal, the name or the script expression; source
// and field are set only for Field.
struct Segment {
    enum Kind { Literal, Date, Time, Page, TotalPages, Line, Field, Variable, Script };
    Kind kind = Literal;
    QString text;
    DataSource *source = nullptr;
    int field = -1;
};

// A cache entry that remembers the text and context it was resolved for, so a change in either
// forces a new resolve.
struct Bound {
    QString text;
    DataSource *context = nullptr;
    QList<Segment> segments;
};

class Run final : public ScriptContext {
public:
    Run(const Report &layout, const QHash<QString, DataSource *> &sources,
        const ReportRunner::VariableProvider &provider, const ReportRunner::ProgressHandler &progress,
        const QDateTime &when, qint64 memoryLimit)
        : m_layout(layout), m_sources(sources), m_provider(provider), m_progress(progress), m_when(when)
    {
        // The spill threshold is handed on to the output before any page is added.
        m_out.setMemoryLimit(memoryLimit);
    }

    Result<PreparedReport> execute()
    {
        // A non-blank script is loaded up front so that its load errors surface first. Otherwise
        // ensureScript creates the host only when something needs it.
        if (!m_layout.script().trimmed().isEmpty())
            ensureScript();
        callHandler(m_layout.onStart(), nullptr);
        for (ReportPage &page : m_layout.pages()) {
            if (failed())
                break;
            runPage(page);
        }
        if (!failed())
            callHandler(m_layout.onFinish(), nullptr);
        // On failure the pages prepared so far are discarded and only the first error is returned.
        if (failed())
            return *m_error;
        return std::move(m_out);
    }

    QVariant variable(const QString &name) override
    {
        // Cached under the upper-cased name, so the provider is asked at most once per name per
        // run whatever the case. An invalid answer is cached too.
        const QString key = name.toUpper();
        auto it = m_variables.constFind(key);
        if (it != m_variables.constEnd())
            return it.value();
        const QVariant value = m_provider ? m_provider(name) : QVariant();
        m_variables.insert(key, value);
        return value;
    }
    // Keys were upper-cased in setDataSource, so dataset names match case-insensitively. An
    // unknown name gives null.
    DataSource *dataSource(const QString &name) override { return m_sources.value(name.toUpper()); }
    DataSource *currentSource() override { return m_current; }
    void setVCardMaker(const ReportRunner::VCardMaker *maker) { m_vcardMaker = maker; }
    // value() gives 0 for a band not yet printed.
    int line(const ReportBand *band) const override { return m_lines.value(band); }
    int currentLine() const override { return m_currentBand ? m_lines.value(m_currentBand) : 0; }
    int pageNumber() const override { return m_pageNumber; }

private:
    bool failed() const { return m_error.has_value(); }
    void fail(const Error &error)
    {
        // Only the first error is kept; later errors caused by it are dropped.
        if (!m_error)
            m_error = error;
    }

    // Creates the script host at most once. A load failure is recorded, and every later call then
    // reports failure through failed().
    bool ensureScript()
    {
        if (!m_script) {
            m_script = std::make_unique<ScriptHost>(m_layout, *this);
            Result<void> loaded = m_script->load(m_layout.script());
            if (!loaded)
                fail(loaded.error());
        }
        return !failed();
    }

    void callHandler(const QString &function, ReportBand *band)
    {
        // A handler left empty in the layout costs nothing and never loads the script.
        if (function.isEmpty() || failed() || !ensureScript())
            return;
        Result<void> called = m_script->call(function, band);
        if (!called)
            fail(called.error());
    }

    DataSource *requireSource(const QString &name)
    {
        DataSource *source = dataSource(name);
        if (!source)
            fail(reportError(QStringLiteral("Rapor veri kümesi bulunamadı: \"%1\".").arg(name)));
        return source;
    }

    // The lowest y a body band may reach: the printable height minus the height reserved for
    // footers.
    double limit() const { return m_height - m_footerHeight; }

    // --- pages ---

    void runPage(ReportPage &page)
    {
        // Page geometry is kept in report units. Example: a 210 mm wide page with 10 mm margins on
        // each side leaves 190 mm of printable width, converted by mmToUnits.
        const QSizeF paper = page.printedPaperSize();
        m_paperMm = paper;
        m_left = mmToUnits(page.leftMargin());
        m_top = mmToUnits(page.topMargin());
        m_width = mmToUnits(paper.width() - page.leftMargin() - page.rightMargin());
        m_height = mmToUnits(paper.height() - page.topMargin() - page.bottomMargin());
        if (m_width <= 0 || m_height <= 0) {
            fail(reportError(
                QStringLiteral("\"%1\" sayfasının kağıdı kenar boşluklarından küçük; yazdırılacak alan kalmıyor.")
                    .arg(page.name())));
            return;
        }

        ReportBand *master = nullptr;
        for (ReportBand &band : page.bands()) {
            // Only the first master data band is run; any further ones are ignored.
            if (band.type() == ReportBand::Type::MasterData && !master)
                master = &band;
        }
        m_pageSource = nullptr;
        // The page's own dataset wins; the master band's dataset is used only when the page names
        // none.
        if (!page.dataset().isEmpty())
            m_pageSource = requireSource(page.dataset());
        else if (master && !master->dataset().isEmpty())
            m_pageSource = requireSource(master->dataset());
        if (failed())
            return;
        // Set before onStart so that the handler sees the page's source.
        m_current = m_pageSource;
        m_currentBand = nullptr;
        callHandler(page.onStart(), nullptr);
        if (failed())
            return;

        // These lists are rebuilt per page and point into the layout copy's bands.
        m_titles.clear();
        m_headers.clear();
        m_footers.clear();
        m_summaries.clear();
        m_groupHeaders.clear();
        m_groupFooters.clear();
        for (ReportBand &band : page.bands()) {
            switch (band.type()) {
            case ReportBand::Type::ReportTitle:
                m_titles.push_back(&band);
                break;
            case ReportBand::Type::PageHeader:
                m_headers.push_back(&band);
                break;
            case ReportBand::Type::PageFooter:
                m_footers.push_back(&band);
                break;
            case ReportBand::Type::ReportSummary:
                m_summaries.push_back(&band);
                break;
            case ReportBand::Type::GroupHeader:
                m_groupHeaders.push_back(&band);
                break;
            case ReportBand::Type::GroupFooter:
                m_groupFooters.push_back(&band);
                break;
            case ReportBand::Type::MasterData:
                break;
            }
        }
        m_footerHeight = 0;
        // Footer space uses the visibility at page start. A footer hidden now reserves no room on
        // any page of this layout page.
        for (const ReportBand *footer : m_footers) {
            if (footer->isVisible())
                m_footerHeight += footer->height();
        }

        // The first page gets the titles; pages opened later by breaks get headers only.
        openPage(true);
        if (master && !failed())
            runMaster(*master);
        // Summaries follow the last row with a fit check, so they can move to a page of their own.
        for (ReportBand *summary : m_summaries) {
            if (failed())
                break;
            printBand(*summary, m_pageSource, true);
        }
        if (!failed())
            closePage();
    }

    void openPage(bool first)
    {
        // m_pageNumber is never reset, so page numbers run on across all layout pages of the
        // report.
        m_page = PreparedPage(m_paperMm);
        ++m_pageNumber;
        m_y = 0;
        // With m_bodyTop at 0, fits() accepts any title on an empty page.
        m_bodyTop = 0;
        if (first) {
            const int page = m_pageNumber;
            for (ReportBand *title : m_titles)
                printBand(*title, m_pageSource, true);
            // A title that did not fit called newPage, which already printed the headers;
            // returning here keeps them from printing twice.
            if (m_pageNumber != page)
                return; // the titles ran onto a new page, which has its headers already
        }
        for (ReportBand *header : m_headers)
            printBand(*header, m_pageSource, false);
        // Everything below this y is body. fits() always lets a band print right here, so a band
        // taller than the page prints clipped instead of breaking pages forever.
        m_bodyTop = m_y;
    }

    void closePage()
    {
        // Footers are anchored to the bottom of the printable area, whatever m_y has reached.
        double y = m_height - m_footerHeight;
        for (ReportBand *footer : m_footers) {
            if (failed())
                return;
            m_current = m_pageSource;
            m_currentBand = footer;
            // The line count rises before the handler, even for a footer that ends up hidden.
            ++m_lines[footer];
            callHandler(footer->beforePrint(), footer);
            if (!footer->isVisible())
                continue;
            emitBand(*footer, 0, y, m_pageSource);
            y += footer->height();
            callHandler(footer->afterPrint(), footer);
        }
        m_out.appendPage(m_page);
        m_page = PreparedPage();
        // The handler gets the pages finished so far; answering false stops the run with an error.
        if (m_progress && !m_progress(m_out.pageCount()))
            fail(reportError(QStringLiteral("Rapor hazırlanması durduruldu.")));
    }

    void newPage()
    {
        closePage();
        if (!failed())
            openPage(false);
    }

    // Example: limit 250, m_y 240, band 12: 252 exceeds 250, so the band does not fit unless m_y
    // is still at the body top.
    bool fits(double height) const { return m_y + height <= limit() + kEpsilon || m_y <= m_bodyTop + kEpsilon; }

    // A band printed once at its moment: before-print handler, page break when it does not fit, after-print.
    void printBand(ReportBand &band, DataSource *context, bool checkFit)
    {
        if (failed())
            return;
        // Set before the handler so that a script reading the current row or line sees this
        // band's.
        m_current = context;
        m_currentBand = &band;
        ++m_lines[&band];
        callHandler(band.beforePrint(), &band);
        // A before-print handler may hide the band; nothing is emitted then and the after-print
        // handler is not called.
        if (failed() || !band.isVisible())
            return;
        // Headers pass false because they open a page, and group headers pass false because
        // runMaster checks them together with the first row.
        if (checkFit && !fits(band.height()))
            newPage();
        // newPage prints footers and headers, which overwrite the current source and band, so both
        // are set again.
        m_current = context;
        m_currentBand = &band;
        emitBand(band, 0, m_y, context);
        m_y += band.height();
        callHandler(band.afterPrint(), &band);
    }

    // --- data ---

    QString groupValue(ReportBand &header, DataSource *source)
    {
        const QString condition = header.condition();
        // An empty condition always gives the same value, so such a group opens once and closes at
        // the end.
        if (condition.isEmpty())
            return {};
        m_current = source;
        m_currentBand = &header;
        // A condition containing a bracket is a text template, cached under the header; anything
        // else is evaluated by the script.
        if (condition.contains(QLatin1Char('[')))
            return expand(&header, condition, source);
        if (!ensureScript())
            return {};
        Result<QVariant> value = m_script->evaluate(condition);
        if (!value) {
            fail(value.error());
            return {};
        }
        return displayText(value.value());
    }

    void runMaster(ReportBand &master)
    {
        // The master's own dataset wins over the page's.
        DataSource *source = master.dataset().isEmpty() ? m_pageSource : requireSource(master.dataset());
        if (failed())
            return;
        if (!source) {
            fail(reportError(QStringLiteral("\"%1\" veri bandına bir veri kümesi bağlanmamış.").arg(master.name())));
            return;
        }

        // Group footers close the header they name; unnamed ones close the innermost header still open.
        const size_t levels = m_groupHeaders.size();
        // Each header level gets at most one footer. A footer naming a header takes that level; if
        // several headers share the name, the last one wins. Unnamed or unmatched footers take the
        // innermost level still free. Example: headers A and B with footers "A" and unnamed gives
        // A's footer at 0 and the unnamed one at 1. A footer for a level already taken is dropped.
        std::vector<ReportBand *> footerOf(levels, nullptr);
        for (ReportBand *footer : m_groupFooters) {
            size_t level = levels;
            for (size_t i = 0; i < levels; ++i) {
                if (!footer->group().isEmpty()
                    && m_groupHeaders[i]->name().compare(footer->group(), Qt::CaseInsensitive) == 0)
                    level = i;
            }
            if (level == levels) {
                for (size_t i = levels; i-- > 0;) {
                    if (!footerOf[i]) {
                        level = i;
                        break;
                    }
                }
            }
            if (level < levels && !footerOf[level])
                footerOf[level] = footer;
        }
        // Footers print only after the row that starts the next group has been read. A one-row
        // copy of the previous row lets them still show the closing group's values.
        const bool needSnapshot = std::any_of(footerOf.begin(), footerOf.end(), [](auto *f) { return f != nullptr; });
        MemoryDataSource lastRow;
        if (needSnapshot)
            lastRow.setFields(source->fieldNames());
        // Footers close from the innermost level outward down to the given level. With 3 levels
        // and from = 1, level 2 prints, then level 1.
        auto printFooters = [&](size_t from) {
            for (size_t i = levels; i-- > from;) {
                if (footerOf[i])
                    printBand(*footerOf[i], &lastRow, true);
            }
        };

        // The group values of the previous row, compared against each new row.
        std::vector<QString> keys(levels);
        bool started = false;
        int column = 0;
        double rowHeight = 0;
        source->first();
        while (!source->eof() && !failed()) {
            // A long run (thousands of labels) must still end promptly when the program is told to stop.
            if (StopRequest::isRequested()) {
                fail(reportError(StopRequest::stoppedMessage()));
                break;
            }
            if (levels > 0) {
                // Every level's value is computed for each row, and changed is the outermost level
                // that differs. On the first row it is level 0. A change at an outer level reopens
                // all inner groups even if their values match.
                std::vector<QString> now(levels);
                size_t changed = levels;
                for (size_t i = 0; i < levels && !failed(); ++i) {
                    now[i] = groupValue(*m_groupHeaders[i], source);
                    if (changed == levels && (!started || now[i] != keys[i]))
                        changed = i;
                }
                if (failed())
                    break;
                if (changed < levels) {
                    // An unfinished row of columns is closed first, so the footers start below its
                    // tallest band.
                    if (column > 0) {
                        m_y += rowHeight;
                        column = 0;
                        rowHeight = 0;
                    }
                    if (started)
                        printFooters(changed);
                    for (size_t i = changed; i < levels && !failed(); ++i) {
                        // A group header is kept together with the first row of its group.
                        if (!fits(m_groupHeaders[i]->height() + master.height()))
                            newPage();
                        printBand(*m_groupHeaders[i], source, false);
                    }
                    keys = now;
                    started = true;
                }
            }

            m_current = source;
            m_currentBand = &master;
            // Counted for each row, whether or not the band turns out visible.
            ++m_lines[&master];
            callHandler(master.beforePrint(), &master);
            if (failed())
                break;
            if (master.isVisible()) {
                // A column count below 1 is treated as 1. Example: width 760, 3 columns, gap 20
                // gives (760 − 40) / 3 = 240, at x 0, 260 and 520.
                const int columns = std::max(1, master.columns());
                const double gap = master.columnGap();
                const double width =
                    master.columnWidth() > 0 ? master.columnWidth() : (m_width - gap * (columns - 1)) / columns;
                // Only the first column of a row checks the fit; the other columns share its y.
                if (column == 0 && !fits(master.height()))
                    newPage();
                m_current = source;
                m_currentBand = &master;
                emitBand(master, column * (width + gap), m_y, source);
                rowHeight = std::max(rowHeight, master.height());
                if (++column >= columns) {
                    column = 0;
                    m_y += rowHeight;
                    rowHeight = 0;
                }
            }
            callHandler(master.afterPrint(), &master);
            // The copy is taken after the after-print handler and before next(), so it holds the
            // row just printed.
            if (needSnapshot) {
                QVariantList values;
                const int count = int(lastRow.fieldNames().size());
                values.reserve(count);
                for (int i = 0; i < count; ++i)
                    values.append(source->value(i));
                lastRow.setRows({values});
                // Positions the one-row copy on its row so that footers reading it get values.
                lastRow.first();
            }
            source->next();
        }
        if (failed())
            return;
        // A final partial row of columns still advances y before the closing footers and
        // summaries.
        if (column > 0)
            m_y += rowHeight;
        if (started)
            printFooters(0);
    }

    // --- expressions ---

    const QList<Segment> *bind(const void *key, const QString &text, DataSource *context)
    {
        // The cache is keyed by the object's address. A changed text or context resolves again and
        // replaces the entry.
        auto it = m_bound.find(key);
        if (it != m_bound.end() && it->text == text && it->context == context)
            return &it->segments;
        Bound bound{text, context, {}};
        for (const TextTemplate::Part &part : TextTemplate::split(text)) {
            if (!part.expression) {
                bound.segments.append({Segment::Literal, part.text, nullptr, -1});
                continue;
            }
            std::optional<Segment> segment = resolve(part.text, context);
            // A part that cannot be resolved has already recorded an error. nullptr is returned
            // and nothing is cached.
            if (!segment)
                return nullptr;
            bound.segments.append(*segment);
        }
        return &m_bound.insert(key, bound)->segments;
    }

    std::optional<Segment> resolve(const QString &expression, DataSource *context)
    {
        // The built-in names are matched case-insensitively before any field or variable.
        const QString lower = expression.toLower();
        if (lower == QLatin1String("date"))
            return Segment{Segment::Date, {}, nullptr, -1};
        if (lower == QLatin1String("time"))
            return Segment{Segment::Time, {}, nullptr, -1};
        if (lower == QLatin1String("page#"))
            return Segment{Segment::Page, {}, nullptr, -1};
        if (lower == QLatin1String("totalpages#"))
            return Segment{Segment::TotalPages, {}, nullptr, -1};
        if (lower == QLatin1String("line#"))
            return Segment{Segment::Line, {}, nullptr, -1};
        QString datasetName;
        QString fieldName;
        if (TextTemplate::splitFieldReference(expression, &datasetName, &fieldName)) {
            // A known dataset with an unknown field is an error. With an unknown dataset, a quoted
            // reference is an error, while an unquoted one falls through to the identifier and
            // script checks below.
            if (DataSource *source = dataSource(datasetName)) {
                const int field = source->fieldIndex(fieldName);
                if (field < 0) {
                    fail(reportError(QStringLiteral("\"%1\" veri kümesinde \"%2\" alanı yok: [%3]")
                                         .arg(datasetName, fieldName, expression)));
                    return std::nullopt;
                }
                return Segment{Segment::Field, fieldName, source, field};
            }
            if (expression.contains(QLatin1Char('"'))) {
                fail(reportError(
                    QStringLiteral("Rapor veri kümesi bulunamadı: \"%1\" ([%2]).").arg(datasetName, expression)));
                return std::nullopt;
            }
        }
        if (isIdentifier(expression)) {
            // A field of the band's dataset takes precedence over a declared variable of the same
            // name.
            if (context) {
                const int field = context->fieldIndex(expression);
                if (field >= 0)
                    return Segment{Segment::Field, expression, context, field};
            }
            if (m_layout.hasVariable(expression))
                return Segment{Segment::Variable, expression, nullptr, -1};
            fail(reportError(QStringLiteral("Rapor metninde bilinmeyen alan ya da değişken: [%1]").arg(expression)));
            return std::nullopt;
        }
        // Anything else is a script expression, which requires the script host; a failed load
        // leaves the text unresolved.
        if (!ensureScript())
            return std::nullopt;
        return Segment{Segment::Script, expression};
    }

    QString segmentText(const Segment &segment)
    {
        switch (segment.kind) {
        case Segment::Literal:
            return segment.text;
        case Segment::Date:
            // m_when is fixed for the whole run, so every page shows the same date and time.
            return m_when.date().toString(QStringLiteral("dd.MM.yyyy"));
        case Segment::Time:
            return m_when.time().toString(QStringLiteral("hh:mm"));
        case Segment::Page:
            return QString::number(m_pageNumber);
        case Segment::TotalPages:
            // Only a placeholder is emitted; PreparedReport::page puts the real count in when the
            // page is read back.
            return QString(QChar(PreparedReport::kTotalPagesMark));
        case Segment::Line:
            return QString::number(currentLine());
        case Segment::Field:
            // The field was bound once, but its value is read from the source's current row on
            // every expansion.
            return displayText(segment.source->value(segment.field));
        case Segment::Variable:
            return displayText(variable(segment.text));
        case Segment::Script: {
            Result<QVariant> value = m_script->evaluate(segment.text);
            if (!value) {
                fail(value.error());
                return {};
            }
            return displayText(value.value());
        }
        }
        return {};
    }

    QString expand(const void *key, const QString &text, DataSource *context)
    {
        const QList<Segment> *segments = bind(key, text, context);
        if (!segments)
            return {};
        // A text without expressions is returned as stored, without building a new string.
        if (segments->size() == 1 && segments->first().kind == Segment::Literal)
            return segments->first().text;
        QString out;
        for (const Segment &segment : *segments)
            out += segmentText(segment);
        return out;
    }

    // --- output ---

    int styleOf(const TextObject &text) { return m_out.styleIndex(styleFor(text)); }

    // Builds the style a text box prints with. Horizontal and vertical alignment are combined into
    // Qt alignment flags, and word wrap is added as a flag.
    TextStyle styleFor(const TextObject &text)
    {
        TextStyle style;
        style.family = text.fontFamily();
        style.size = text.fontSize();
        style.bold = text.bold();
        style.italic = text.italic();
        style.underline = text.underline();
        switch (text.hAlign()) {
        case TextObject::HAlign::Left:
            style.flags = Qt::AlignLeft;
            break;
        case TextObject::HAlign::Center:
            style.flags = Qt::AlignHCenter;
            break;
        case TextObject::HAlign::Right:
            style.flags = Qt::AlignRight;
            break;
        case TextObject::HAlign::Justify:
            style.flags = Qt::AlignJustify;
            break;
        }
        switch (text.vAlign()) {
        case TextObject::VAlign::Top:
            style.flags |= Qt::AlignTop;
            break;
        case TextObject::VAlign::Center:
            style.flags |= Qt::AlignVCenter;
            break;
        case TextObject::VAlign::Bottom:
            style.flags |= Qt::AlignBottom;
            break;
        }
        if (text.wordWrap())
            style.flags |= Qt::TextWordWrap;
        style.color = text.textColor().rgba();
        return style;
    }

    void addBox(const ReportObject &object, const QRectF &rect)
    {
        // A fully transparent fill counts as no fill; with no frame sides either, no box item is
        // added.
        const bool filled = object.fillColor().isValid() && object.fillColor().alpha() > 0;
        if (!filled && object.frame() == ReportObject::FrameNone)
            return;
        DrawItem box;
        box.kind = DrawItem::Box;
        box.rect = rect;
        box.sides = quint8(object.frame());
        box.penWidth = float(object.frameWidth());
        box.penColor = object.frameColor().rgba();
        box.fillColor = filled ? object.fillColor().rgba() : 0;
        m_page.add(std::move(box));
    }

    void addPicture(const PictureObject &picture, const QRectF &rect, DataSource *context)
    {
        // The field name is wrapped in brackets and bound like a text. Anything other than a
        // single field segment, such as a variable, gives no picture.
        const QList<Segment> *segments = bind(&picture, QLatin1Char('[') + picture.field() + QLatin1Char(']'), context);
        if (!segments || segments->size() != 1 || segments->first().kind != Segment::Field)
            return;
        const Segment &segment = segments->first();
        const QByteArray bytes = segment.source->value(segment.field).toByteArray();
        if (bytes.isEmpty())
            return;
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // QImageReader reports the size from the header without decoding; a full decode is the
        // fallback when it cannot.
        QSizeF size = reader.size();
        if (!size.isValid() || size.isEmpty())
            size = QImage::fromData(bytes).size();
        if (!size.isValid() || size.isEmpty())
            return; // not a picture we can read: the frame alone is printed
        QRectF target = rect;
        // Example: a 40×20 box and a 400×100 image give scale min(0.1, 0.2) = 0.1, so 40×10.
        // Centred, it moves to the box's middle; otherwise it stays at the top-left.
        if (picture.keepAspect()) {
            const double scale = std::min(rect.width() / size.width(), rect.height() / size.height());
            target.setSize(size * scale);
            if (picture.centered())
                target.moveCenter(rect.center());
        }
        DrawItem item;
        item.kind = DrawItem::Image;
        item.rect = target;
        // The raw bytes are stored, and decoding is left to whoever draws the page.
        item.image = bytes;
        m_page.add(std::move(item));
    }

    void addBarcode(const BarcodeObject &code, const QRectF &rect, DataSource *context)
    {
        DrawItem item;
        item.kind = DrawItem::Barcode;
        item.rect = rect;
        // The symbology is carried in the item's style field.
        item.style = quint16(code.symbology());
        if (code.content() == BarcodeObject::Content::VCard) {
            // Without an explicit context, the VCard is made from the current source's row.
            DataSource *row = context ? context : m_current;
            // No card to describe: empty data, which the painter shows as a refused code.
            if (row && m_vcardMaker && *m_vcardMaker && !row->eof())
                item.text = (*m_vcardMaker)(*row);
        } else {
            item.text = expand(&code, code.text(), context);
            if (failed())
                return;
            // Nothing to encode (an empty field) prints nothing, as an empty text box does.
            if (item.text.isEmpty())
                return;
        }
        m_page.add(std::move(item));
    }

    void emitBand(ReportBand &band, double x, double y, DataSource *context)
    {
        // Object geometry is band-relative, so it is offset by the margins, the column's x and the
        // band's y.
        const QPointF origin(m_left + x, m_top + y);
        bool cutText = false;
        for (const auto &object : band.objects()) {
            if (failed())
                return;
            if (!object->isVisible())
                continue;
            const QRectF rect = object->geometry().translated(origin);
            switch (object->kind()) {
            case ReportObject::Kind::Text: {
                const auto &text = static_cast<const TextObject &>(*object);
                QString value = expand(object.get(), text.text(), context);
                if (failed())
                    return;
                if (text.dropsEmptyAndRepeatedLines())
                    value = TextFitter::dropEmptyAndRepeatedLines(value);
                // The box is added before the text so that the text draws over the fill. Pictures
                // add their frame after the image, so it lies on top of it.
                addBox(text, rect);
                if (!value.isEmpty()) {
                    DrawItem item;
                    item.kind = DrawItem::Text;
                    item.rect = rect;
                    // Without fitting, the style's own wrap flag lets the painter break lines.
                    if (text.fit() == TextObject::Fit::None) {
                        item.text = value;
                        item.style = quint16(styleOf(text));
                    } else {
                        // Settled here, once, so that every output draws the same lines.
                        TextStyle style = styleFor(text);
                        // The fitter measures the same area, inset by the painter's text gaps,
                        // that the painter draws into.
                        const QSizeF room = rect.adjusted(PagePainter::kTextGapX, PagePainter::kTextGapY,
                                                          -PagePainter::kTextGapX, -PagePainter::kTextGapY)
                                                .size();
                        const TextFitter::Result fitted =
                            TextFitter::fit(value, style, room, text.fit(), text.minimumFontSize());
                        style.size = fitted.fontSize;
                        // The fitter has already broken the lines, so the painter must not wrap
                        // them again.
                        style.flags &= ~Qt::TextWordWrap;
                        item.text = fitted.text();
                        item.style = quint16(m_out.styleIndex(style));
                        if (fitted.cut) {
                            item.sides |= DrawItem::kTextCut;
                            cutText = true;
                        }
                    }
                    // Fitting can leave no text at all, in which case only the box remains.
                    if (!item.text.isEmpty())
                        m_page.add(std::move(item));
                }
                break;
            }
            case ReportObject::Kind::Picture:
                addPicture(static_cast<const PictureObject &>(*object), rect, context);
                addBox(*object, rect);
                break;
            case ReportObject::Kind::Barcode:
                addBox(*object, rect);
                addBarcode(static_cast<const BarcodeObject &>(*object), rect, context);
                break;
            case ReportObject::Kind::Line: {
                DrawItem item;
                item.kind = DrawItem::Line;
                item.rect = rect;
                item.penWidth = float(object->frameWidth());
                item.penColor = object->frameColor().rgba();
                m_page.add(std::move(item));
                break;
            }
            }
        }
        // A band counts once however many of its texts were cut.
        if (cutText)
            m_out.noteBandWithCutText();
    }

    // A copy of the layout; band pointers and cache keys refer into it for the whole run.
    Report m_layout;
    QHash<QString, DataSource *> m_sources;
    // These refer to the ReportRunner's members, which the Run never outlives because run()
    // creates and finishes it.
    const ReportRunner::VariableProvider &m_provider;
    const ReportRunner::ProgressHandler &m_progress;
    const ReportRunner::VCardMaker *m_vcardMaker = nullptr;
    QDateTime m_when;
    PreparedReport m_out;
    std::optional<Error> m_error;
    std::unique_ptr<ScriptHost> m_script;
    QHash<QString, QVariant> m_variables;
    // Resolved texts, keyed by the address of the object or header that owns them.
    QHash<const void *, Bound> m_bound;
    // How many times each band has been printed, read back as line numbers.
    QHash<const ReportBand *, int> m_lines;

    DataSource *m_pageSource = nullptr;
    DataSource *m_current = nullptr;
    ReportBand *m_currentBand = nullptr;

    std::vector<ReportBand *> m_titles, m_headers, m_footers, m_summaries, m_groupHeaders, m_groupFooters;
    PreparedPage m_page;
    QSizeF m_paperMm;
    int m_pageNumber = 0;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    double m_footerHeight = 0;
    double m_y = 0;
    double m_bodyTop = 0;
};

} // namespace

ReportRunner::ReportRunner(const Report &layout) : m_layout(layout) { }

// Names are stored upper-cased, matching the upper-casing in Run::dataSource.
void ReportRunner::setDataSource(const QString &name, DataSource *source) { m_sources.insert(name.toUpper(), source); }

void ReportRunner::setVariableProvider(VariableProvider provider) { m_provider = std::move(provider); }

void ReportRunner::setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

Result<PreparedReport> ReportRunner::run() const
{
    // A print time set in advance makes every date and time output repeatable; otherwise the
    // current time is used.
    const QDateTime when = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    Run run(m_layout, m_sources, m_provider, m_progress, when, m_memoryLimit);
    // A pointer to the runner's own callback; an empty maker gives VCard barcodes no data.
    run.setVCardMaker(&m_vcardMaker);
    return run.execute();
}

} // namespace lorvan::report
