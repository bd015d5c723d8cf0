#pragma once

#include "core/Result.h"
#include "core/labels/LabelReportGeometry.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateItem.h"
#include "core/report/PreparedReport.h"
#include "core/report/Report.h"
#include "headless/labels/StoredTemplate.h"

#include <QList>
#include <QString>

namespace lorvan::db {
class Dataset;
class Transaction;
} // namespace lorvan::db

namespace lorvan::report {
class DataSource;
}

namespace lorvan::app {

// The label printout: the "Etiket" layout shipped beside the program, filled from a template's
// geometry, run over the chosen cards with the first positions of the first sheet left empty.
// Used by the template selection window, the wizard's preview and the command-line tool alike.
class LabelReport {
public:
    // Raporlar/Etiket.fr3 below the program folder.
    static QString layoutPath();

    static QString noCardsMessage()
    {
        return QStringLiteral("Lütfen Etiket Basılacak Kartları Bir Önceki Ekrandan Seçiniz..");
    }
    static QString layoutMissingMessage() { return QStringLiteral("Rapor Dosyası Bulunamıyor.."); }
    // How many labels of a prepared printout hold a text cut to fit its box.
    static QString cutTextMessage(int labels) { return QStringLiteral("%1 etikette metin kısaltıldı").arg(labels); }

    // SELECT * FROM KART WHERE SEC='E', narrowed by the card selection's filter condition when set;
    // with allCards every card the condition lets through, ticked or not.
    static QString selectedCardsSql(const QString &filterCondition, bool allCards = false);

    // How many cards the selected-card statement returns, counted by the database.
    static Result<qint64> countSelectedCards(db::Transaction *transaction, const QString &filterCondition);
    // "N kart seçili", and with a template the sheets the labels take: "N kart seçili: M sayfa".
    static QString selectionSummary(qint64 cards, const labels::LabelTemplate *labelTemplate = nullptr,
                                    qint64 startPosition = 1, int copies = 1);

    // Closes the query, gives it the selected-card statement and opens it.
    // No row is an error with the message the user sees; the query is then closed again.
    static Result<void> openSelectedCards(db::Dataset &query, const QString &filterCondition, bool allCards = false);

    // Loads the layout file and fills Page1 and MasterData1 from the geometry; a missing file or a
    // layout without those parts is refused with a clear message.
    static Result<report::Report> build(const labels::LabelReportGeometry &geometry);
    static Result<report::Report> build(const labels::LabelReportGeometry &geometry, const QString &layoutFile);

    // Runs the built layout over the cards, each card copies times in a row, the first
    // startPosition - 1 positions left empty (given to the layout as BOS). A start position below 1
    // counts as 1, copies below 1 as 1.
    static Result<report::PreparedReport> prepare(const report::Report &layout, report::DataSource *cards,
                                                  qint64 startPosition, int copies = 1);

    // The copies per card a user may ask for.
    static constexpr int kMostCopies = 99;

    // The start position lies on the first sheet: from 1 to the template's labels per sheet.
    static Result<void> checkStartPosition(const labels::LabelTemplate &labelTemplate, qint64 startPosition);

    // One sheet of the template's label outlines and nothing else, the printer offset applied: a test
    // print that shows where the labels of a printer's sheets will fall.
    static Result<report::PreparedReport> outlineSheet(const labels::LabelTemplate &labelTemplate);

    // Template, geometry at the given pixels per millimetre, layout, selected cards, PDF: the whole
    // road without a screen. Returns the number of cards printed.
    static Result<int> writePdf(db::Transaction *transaction, const QString &templateName, const QString &pdfPath,
                                qint64 startPosition, bool allCards, double pixelsPerMillimetre,
                                const QString &filterCondition = {}, int copies = 1);
};

} // namespace lorvan::app
