#include "headless/labels/LabelReport.h"

#include "core/labels/LabelGrid.h"
#include "core/report/PdfExport.h"
#include "core/report/ReportBand.h"
#include "core/report/ReportPage.h"
#include "core/report/ReportRunner.h"
#include "core/report/TextObject.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Trim.h"
#include "db/Dataset.h"
#include "headless/labels/DatasetCardSource.h"
#include "headless/labels/LeadingEmptyRows.h"
#include "headless/labels/TemplateStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace lorvan::app {

namespace {

const QString kPage = QStringLiteral("Page1");
const QString kBand = QStringLiteral("MasterData1");
const QString kSkip = QStringLiteral("BOS");

// Closes the query when the command ends, on every path.
struct CloseOnExit {
    db::Dataset &query;
    ~CloseOnExit() { query.close(); }
};

} // namespace

QString LabelReport::layoutPath()
{
    return QDir(settings::ProgramFolder::reportFolder()).filePath(QStringLiteral("Etiket.fr3"));
}

QString LabelReport::selectedCardsSql(const QString &filterCondition)
{
    QString sql = QStringLiteral("SELECT * FROM KART WHERE SEC=") + QStringLiteral("'E'");
    if (!filterCondition.trimmed().isEmpty())
        sql += QStringLiteral(" AND ") + filterCondition;
    return sql;
}

Result<void> LabelReport::openSelectedCards(db::Dataset &query, const QString &filterCondition, bool allCards)
{
    query.close();
    query.setSelectSql(allCards ? QStringLiteral("SELECT * FROM KART") : selectedCardsSql(filterCondition));
    if (auto opened = query.open(); !opened) {
        query.close();
        return opened.error();
    }
    if (query.isEmpty()) {
        query.close();
        return Error{noCardsMessage(), {}};
    }
    return {};
}

Result<report::Report> LabelReport::build(const labels::LabelReportGeometry &geometry)
{
    return build(geometry, layoutPath());
}

Result<report::Report> LabelReport::build(const labels::LabelReportGeometry &geometry, const QString &layoutFile)
{
    if (layoutFile.isEmpty() || !QFileInfo(layoutFile).isFile())
        return Error{layoutMissingMessage(), {}};
    report::Report layout;
    if (auto loaded = layout.loadFromFile(layoutFile); !loaded)
        return Error{QStringLiteral("Etiket rapor dosyası okunamadı: ") + loaded.error().message, {}};
    report::ReportPage *page = layout.findPage(kPage);
    report::ReportBand *band = layout.findBand(kBand);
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

    if (geometry.hasOutline) {
        report::TextObject *outline =
            band->addText(QRectF(0, 0, geometry.outlineWidth, geometry.outlineHeight), QString());
        outline->setFrame(report::ReportObject::FrameAll);
    }
    for (const labels::LabelTextBox &box : geometry.boxes) {
        report::TextObject *text = band->addText(QRectF(box.left, box.top, box.width, box.height), box.text,
                                                 box.fontSize, box.bold, box.italic);
        text->setVisible(true);
    }
    return layout;
}

Result<void> LabelReport::checkStartPosition(const labels::LabelTemplate &labelTemplate, qint64 startPosition)
{
    // Beyond the last place of a sheet every skipped place would still become an empty label:
    // a start of a million wrote tens of thousands of blank pages.
    const qint64 places = labels::LabelGrid(labelTemplate).labelsPerPage();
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
                                                    qint64 startPosition)
{
    if (!cards || cards->rowCount() == 0)
        return Error{noCardsMessage(), {}};
    // The layout counts positions in an int; a start beyond that could never be reached anyway.
    const qint64 empty = std::clamp<qint64>(startPosition - 1, 0, std::numeric_limits<int>::max() / 2);
    LeadingEmptyRows rows(cards, empty);
    report::ReportRunner runner(layout);
    runner.setDataSource(labels::LabelReportGeometry::cardSourceName(), &rows);
    runner.setVariableProvider([empty](const QString &name) {
        return name.compare(kSkip, Qt::CaseInsensitive) == 0 ? QVariant(empty) : QVariant();
    });
    return runner.run();
}

Result<int> LabelReport::writePdf(db::Transaction *transaction, const QString &templateName, const QString &pdfPath,
                                  qint64 startPosition, bool allCards, double pixelsPerMillimetre,
                                  const QString &filterCondition)
{
    auto stored = TemplateStore::read(transaction, templateName);
    if (!stored)
        return stored.error();
    auto geometry = labels::LabelReportGeometry::build(stored->labelTemplate, stored->items, pixelsPerMillimetre);
    if (!geometry)
        return geometry.error();
    if (auto start = checkStartPosition(stored->labelTemplate, startPosition); !start)
        return start.error();
    auto layout = build(*geometry);
    if (!layout)
        return layout.error();

    db::Dataset cards(transaction);
    if (auto opened = openSelectedCards(cards, filterCondition, allCards); !opened)
        return opened.error();
    CloseOnExit closing{cards};
    DatasetCardSource source(&cards);
    auto prepared = prepare(*layout, &source, startPosition);
    if (!prepared)
        return prepared.error();
    if (auto written = report::PdfExport::write(*prepared, pdfPath, QStringLiteral("Etiket")); !written)
        return written.error();
    return cards.rowCount();
}

} // namespace lorvan::app
