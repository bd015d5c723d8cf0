/*
 * Turns a stored label template and the chosen cards into a printout. build loads the report
 * layout, sizes its page and repeating band from a template's geometry, and adds one text object
 * per text box and one barcode object per code box. prepare wraps the card source so that each
 * card repeats copies times behind startPosition - 1 empty rows, then runs the layout over it.
 * writePdf chains these with the database: read the template, compute the geometry, check start
 * and copies, build, open the selected cards, prepare, export. outlineSheet reuses build for a
 * sheet of frames only.
 */
#include "headless/labels/LabelReport.h"

#include "core/labels/LabelGrid.h"
#include "core/report/BarcodeObject.h"
#include "core/report/MemoryDataSource.h"
#include "core/report/PdfExport.h"
#include "core/report/ReportBand.h"
#include "core/report/ReportPage.h"
#include "core/report/ReportRunner.h"
#include "core/report/TextObject.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Trim.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "headless/cardio/CardQrVCard.h"
#include "headless/labels/DatasetCardSource.h"
#include "headless/labels/LeadingEmptyRows.h"
#include "headless/labels/RepeatedRows.h"
#include "headless/labels/TemplateStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace lorvan::app {

namespace {

// These are the names the layout must contain: the page and the master-data band that build fills,
// and the variable through which prepare tells the layout how many positions are skipped; the
// variable is matched case-insensitively.
const QString kPage = QStringLiteral("Page1");
const QString kBand = QStringLiteral("MasterData1");
const QString kSkip = QStringLiteral("BOS");

// Closes the query when the command ends, on every path.
struct CloseOnExit {
    // Held by reference, so the dataset must outlive the guard; writePdf declares the guard after
    // the dataset, so the guard is destroyed first.
    db::Dataset &query;
    ~CloseOnExit() { query.close(); }
};

} // namespace

QString LabelReport::layoutPath()
{
    // The file name is fixed; only the folder comes from the program settings.
    return QDir(settings::ProgramFolder::reportFolder()).filePath(QStringLiteral("Etiket.fr3"));
}

QString LabelReport::selectedCardsSql(const QString &filterCondition, bool allCards)
{
    // A condition of only blanks counts as none, so it never leaves a WHERE or AND with nothing
    // after it.
    const bool filtered = !filterCondition.trimmed().isEmpty();
    // With allCards the SEC column is ignored and only the condition, if any, filters.
    if (allCards)
        return filtered ? QStringLiteral("SELECT * FROM KART WHERE ") + filterCondition
                        : QStringLiteral("SELECT * FROM KART");
    // Otherwise only rows whose SEC is 'E' are taken, and the condition narrows them further:
    // "SELECT * FROM KART WHERE SEC='E' AND <condition>".
    QString sql = QStringLiteral("SELECT * FROM KART WHERE SEC=") + QStringLiteral("'E'");
    if (filtered)
        sql += QStringLiteral(" AND ") + filterCondition;
    return sql;
}

Result<qint64> LabelReport::countSelectedCards(db::Transaction *transaction, const QString &filterCondition)
{
    // Counts with the same rule as selectedCardsSql without allCards, so the figure matches the
    // rows a default print opens; there is no all-cards variant here.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM KART WHERE SEC='E'");
    if (!filterCondition.trimmed().isEmpty())
        sql += QStringLiteral(" AND ") + filterCondition;
    db::Statement count(transaction, sql);
    auto value = count.scalar();
    if (!value)
        return value.error();
    return value->toLongLong();
}

QString LabelReport::selectionSummary(qint64 cards, const labels::LabelTemplate *labelTemplate, qint64 startPosition,
                                      int copies)
{
    QString text = QStringLiteral("%1 kart seçili").arg(cards);
    // Without a template, or with no cards, only the card count is given.
    if (!labelTemplate || cards <= 0)
        return text;
    const qint64 perSheet = labels::LabelGrid(*labelTemplate).labelsPerPage();
    // A grid with no label places would divide by zero, so it also gets the bare count.
    if (perSheet <= 0)
        return text;
    // The places used are the skipped positions before the start plus every copy of every card; a
    // start or copies below 1 counts as 1. For example, 10 cards, start 5, 2 copies and 21 per
    // sheet give 4 + 20 = 24 places, rounded up to (24 + 20) / 21 = 2 sheets.
    const qint64 places = std::max<qint64>(startPosition, 1) - 1 + cards * std::max(copies, 1);
    return text + QStringLiteral(": %1 sayfa").arg((places + perSheet - 1) / perSheet);
}

Result<void> LabelReport::openSelectedCards(db::Dataset &query, const QString &filterCondition, bool allCards)
{
    // Closing first lets a dataset that is already open take the new statement.
    query.close();
    query.setSelectSql(selectedCardsSql(filterCondition, allCards));
    // After a failed open the query is closed, so a caller always finds it closed after an error.
    if (auto opened = query.open(); !opened) {
        query.close();
        return opened.error();
    }
    // An empty result is reported with the no-cards message rather than as success.
    if (query.isEmpty()) {
        query.close();
        return Error{noCardsMessage(), {}};
    }
    return {};
}

Result<report::Report> LabelReport::build(const labels::LabelReportGeometry &geometry)
{
    // Uses the layout from the program folder.
    return build(geometry, layoutPath());
}

Result<report::Report> LabelReport::build(const labels::LabelReportGeometry &geometry, const QString &layoutFile)
{
    // An empty path, or one that is not a regular file, is refused before loading, with the
    // missing-layout message.
    if (layoutFile.isEmpty() || !QFileInfo(layoutFile).isFile())
        return Error{layoutMissingMessage(), {}};
    report::Report layout;
    if (auto loaded = layout.loadFromFile(layoutFile); !loaded)
        return Error{QStringLiteral("Etiket rapor dosyası okunamadı: ") + loaded.error().message, {}};
    report::ReportPage *page = layout.findPage(kPage);
    report::ReportBand *band = layout.findBand(kBand);
    // Both parts must exist and the band must be a master-data band; otherwise the layout is
    // refused as damaged, naming both parts.
    if (!page || !band || band->type() != report::ReportBand::Type::MasterData)
        return Error{QStringLiteral("Etiket rapor dosyası bozuk: \"%1\" ya da \"%2\" bulunamadı.").arg(kPage, kBand),
                     {}};

    page->setPaperSize(geometry.paperWidthMm, geometry.paperHeightMm);
    page->setTopMargin(geometry.topMarginMm);
    page->setLeftMargin(geometry.leftMarginMm);
    page->setRightMargin(geometry.rightMarginMm);
    page->setBottomMargin(geometry.bottomMarginMm);

    band->setColumnGap(geometry.columnGap);
    band->setColumns(geometry.columns);
    band->setColumnWidth(geometry.columnWidth);
    band->setHeight(geometry.bandHeight);

    // The outline is an empty text object with a frame on all sides, the size of one label, placed
    // at the band's origin.
    if (geometry.hasOutline) {
        report::TextObject *outline =
            band->addText(QRectF(0, 0, geometry.outlineWidth, geometry.outlineHeight), QString());
        outline->setFrame(report::ReportObject::FrameAll);
    }
    for (const labels::LabelTextBox &box : geometry.boxes) {
        report::TextObject *text = band->addText(QRectF(box.left, box.top, box.width, box.height), box.text,
                                                 box.fontSize, box.bold, box.italic);
        text->setVisible(true);
        // An item's own style; an item stored without one keeps the layout's settings.
        if (!box.fontFamily.isEmpty())
            text->setFontFamily(box.fontFamily);
        // A negative colour means the box has no colour of its own; any other value is taken as an
        // RGB value.
        if (box.colour >= 0)
            text->setTextColor(QColor::fromRgb(QRgb(box.colour)));
        // Only centre and right are set; any other alignment keeps the object's default.
        if (box.align == labels::TemplateItem::Align::Centre)
            text->setHAlign(report::TextObject::HAlign::Center);
        else if (box.align == labels::TemplateItem::Align::Right)
            text->setHAlign(report::TextObject::HAlign::Right);
        // AsBefore keeps the fit the object already has; the other three map one to one.
        switch (box.fit) {
        case labels::TemplateItem::Fit::AsBefore:
            break;
        case labels::TemplateItem::Fit::Wrap:
            text->setFit(report::TextObject::Fit::Wrap);
            break;
        case labels::TemplateItem::Fit::Shrink:
            text->setFit(report::TextObject::Fit::Shrink);
            break;
        case labels::TemplateItem::Fit::Ellipsis:
            text->setFit(report::TextObject::Fit::Ellipsis);
            break;
        }
        // The minimum font size and the line dropping are set for every box, whatever its fit.
        text->setMinimumFontSize(box.minimumFontSize);
        text->setDropsEmptyAndRepeatedLines(box.dropsEmptyAndRepeatedLines);
    }
    // Each code box becomes a barcode object owned by the band after addObject; with ofCard it
    // encodes the card as a vCard, otherwise it encodes the box's text.
    for (const labels::LabelCodeBox &box : geometry.codes) {
        auto code = std::make_unique<report::BarcodeObject>();
        code->setGeometry(QRectF(box.left, box.top, box.width, box.height));
        code->setSymbology(box.symbology);
        code->setContent(box.ofCard ? report::BarcodeObject::Content::VCard : report::BarcodeObject::Content::Text);
        code->setText(box.text);
        band->addObject(std::move(code));
    }
    return layout;
}

Result<void> LabelReport::checkStartPosition(const labels::LabelTemplate &labelTemplate, qint64 startPosition)
{
    // Beyond the last place of a sheet every skipped place would still become an empty label:
    // a start of a million wrote tens of thousands of blank pages.
    const qint64 places = labels::LabelGrid(labelTemplate).labelsPerPage();
    // Positions count from 1; a grid that reports no places rejects every start. The template name
    // is trimmed of blanks and control characters before it goes into the message.
    if (startPosition < 1 || startPosition > places)
        return Error{
            QStringLiteral("Başlangıç etiketi 1 ile %1 arasında olmalıdır: \"%2\" şablonunun bir sayfasında %1 "
                           "etiket yeri var.")
                .arg(places)
                .arg(text::Trim::blanksAndControls(labelTemplate.name)),
            {}};
    return success();
}

Result<report::PreparedReport> LabelReport::prepare(const report::Report &layout, report::DataSource *cards,
                                                    qint64 startPosition, int copies)
{
    // A null source, or one that reports zero rows, is refused; a negative row count is not
    // refused here.
    if (!cards || cards->rowCount() == 0)
        return Error{noCardsMessage(), {}};
    // The layout counts positions in an int; a start beyond that could never be reached anyway.
    const qint64 empty = std::clamp<qint64>(startPosition - 1, 0, std::numeric_limits<int>::max() / 2);
    // Copies are clamped to 1..kMostCopies. The repeat sits inside the empty rows, so empty
    // positions are not multiplied: 3 empty rows and 2 copies give three empty rows, then card 1
    // twice, card 2 twice, and so on.
    RepeatedRows repeated(cards, std::clamp(copies, 1, kMostCopies));
    LeadingEmptyRows rows(&repeated, empty);
    report::ReportRunner runner(layout);
    runner.setDataSource(labels::LabelReportGeometry::cardSourceName(), &rows);
    // The layout's kSkip variable, in any case, reads the number of empty rows, captured by value;
    // every other name yields a null variant.
    runner.setVariableProvider([empty](const QString &name) {
        return name.compare(kSkip, Qt::CaseInsensitive) == 0 ? QVariant(empty) : QVariant();
    });
    // Barcodes with card content take their text from CardQrVCard::text.
    runner.setVCardMaker(&cardio::CardQrVCard::text);
    return runner.run();
}

Result<report::PreparedReport> LabelReport::outlineSheet(const labels::LabelTemplate &labelTemplate)
{
    // The pixels per millimetre do not matter: there are no items to place.
    auto geometry = labels::LabelReportGeometry::build(labelTemplate, {}, 1.0, /*withOutline*/ true);
    if (!geometry)
        return geometry.error();
    auto layout = build(*geometry);
    if (!layout)
        return layout.error();
    // One null row per place, in a single field named BOS, gives outlines for every place of one
    // sheet.
    const qint64 places = labels::LabelGrid(labelTemplate).labelsPerPage();
    report::MemoryDataSource rows;
    rows.setFields({QStringLiteral("BOS")});
    for (qint64 i = 0; i < places; ++i)
        rows.appendRow({QVariant()});
    report::ReportRunner runner(*layout);
    runner.setDataSource(labels::LabelReportGeometry::cardSourceName(), &rows);
    runner.setVariableProvider(
        [](const QString &name) { return name.compare(kSkip, Qt::CaseInsensitive) == 0 ? QVariant(0) : QVariant(); });
    return runner.run();
}

Result<int> LabelReport::writePdf(db::Transaction *transaction, const QString &templateName, const QString &pdfPath,
                                  qint64 startPosition, bool allCards, double pixelsPerMillimetre,
                                  const QString &filterCondition, int copies)
{
    // Each step returns its error on failure. The start and copies checks need no cards, so they
    // run before the cards are opened.
    auto stored = TemplateStore::read(transaction, templateName);
    if (!stored)
        return stored.error();
    auto geometry = labels::LabelReportGeometry::build(stored->labelTemplate, stored->items, pixelsPerMillimetre);
    if (!geometry)
        return geometry.error();
    if (auto start = checkStartPosition(stored->labelTemplate, startPosition); !start)
        return start.error();
    if (copies < 1 || copies > kMostCopies)
        return Error{QStringLiteral("Kart başına etiket sayısı 1 ile %1 arasında olmalıdır.").arg(kMostCopies), {}};
    auto layout = build(*geometry);
    if (!layout)
        return layout.error();

    db::Dataset cards(transaction);
    // openSelectedCards closes the dataset itself on failure, so the guard is set up only after a
    // successful open; from then on it closes the cards on every return.
    if (auto opened = openSelectedCards(cards, filterCondition, allCards); !opened)
        return opened.error();
    CloseOnExit closing{cards};
    // The source reads the open dataset and is destroyed before it.
    DatasetCardSource source(&cards);
    auto prepared = prepare(*layout, &source, startPosition, copies);
    if (!prepared)
        return prepared.error();
    if (auto written = report::PdfExport::write(*prepared, pdfPath, QStringLiteral("Etiket")); !written)
        return written.error();
    // The count is of card rows, not labels: copies and empty positions are not included.
    return cards.rowCount();
}

} // namespace lorvan::app
