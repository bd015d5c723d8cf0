/*
 * Turns a stored template and a set of cards into label pages and hands them to LabelOutput. run
 * checks the geometry first, then opens the selected-card query on EtiketQR, builds the layout,
 * prepares the pages from the open query, and previews or prints them. installPreviewHandler
 * registers a LabelPreview handler that does the same for the template wizard. That handler reads
 * every card, from EtiketTB or from a query of its own.
 */
#include "app/labels/LabelPrinting.h"

#include "app/data/TDM.h"
#include "app/labels/LabelOutput.h"
#include "app/labels/LabelPreview.h"
#include "db/Dataset.h"
#include "headless/labels/DatasetCardSource.h"

namespace lorvan::app {

Result<void> LabelPrinting::run(TDM &dm, const StoredTemplate &stored, double pixelsPerMillimetre,
                                const QString &filterCondition, qint64 startPosition, Output output, QWidget *parent,
                                int copies)
{
    // The template is checked before the query so that an unprintable one costs no database work.
    auto geometry = labels::LabelReportGeometry::build(stored.labelTemplate, stored.items, pixelsPerMillimetre);
    if (!geometry)
        return geometry.error();
    // The filter condition is passed on unchanged; it decides which cards the query returns. Once
    // the open succeeds, the guard declared below closes the query.
    if (auto opened = LabelReport::openSelectedCards(dm.EtiketQR, filterCondition); !opened)
        return opened.error();
    // Declared right after a successful open. Its destructor closes EtiketQR on every later
    // return, whether an error or the shown or printed pages. It runs only after the return
    // expression has been evaluated.
    struct Closing {
        db::Dataset &query;
        ~Closing() { query.close(); }
    } closing{dm.EtiketQR};

    auto layout = LabelReport::build(*geometry);
    if (!layout)
        return layout.error();
    DatasetCardSource cards(&dm.EtiketQR);
    // The cards are read through a source over the still-open EtiketQR. startPosition picks the
    // first label position used, and copies is passed through unchanged.
    auto pages = LabelReport::prepare(*layout, &cards, startPosition, copies);
    if (!pages)
        return pages.error();
    if (output == Output::Preview)
        return LabelOutput::preview(std::move(pages).value(), parent);
    // Said before the print dialog, so that nobody finds the cut addresses on 300 printed labels.
    if (const int cut = pages->bandsWithCutText(); cut > 0) {
        // Reached only when at least one band had its text cut. The question joins the cut message
        // with "Yine de yazdırılsın mı ?". Declining returns success with nothing printed and no
        // print dialog.
        dm.SoruSor.setText(LabelReport::cutTextMessage(cut) + QStringLiteral(". Yine de yazdırılsın mı ?"));
        if (!dm.SoruSor.confirmed(parent))
            return {};
    }
    return LabelOutput::print(std::move(pages).value(), parent);
}

Result<void> LabelPrinting::printOutlines(const labels::LabelTemplate &labelTemplate, QWidget *parent)
{
    // An outline test sheet needs no cards and no query, so it goes straight to the print dialog.
    auto pages = LabelReport::outlineSheet(labelTemplate);
    if (!pages)
        return pages.error();
    return LabelOutput::print(std::move(pages).value(), parent);
}

void LabelPrinting::installPreviewHandler()
{
    // setHandler replaces any earlier handler. Each construction of the Etiket window installs it
    // again, and one handler stays in force.
    LabelPreview::setHandler([](const LabelPreviewRequest &request, QWidget *parent) -> Result<void> {
        auto layout = LabelReport::build(request.geometry);
        if (!layout)
            return layout.error();
        // The data module is looked up on each call rather than captured when installing. Without
        // one, the preview reports the no-cards message.
        TDM *dm = TDM::instance();
        if (!dm)
            return Error{LabelReport::noCardsMessage(), {}};
        // Every card, as the card selection window lists them; without that window a query of its own.
        const db::Dataset *rows = &dm->EtiketTB;
        // own is constructed on every call but opened only when EtiketTB is closed. rows then
        // points at it. It lives until the lambda returns, which is after the preview has been
        // shown.
        db::Dataset own(&dm->VMTS);
        if (!dm->EtiketTB.isOpen()) {
            own.setSelectSql(QStringLiteral("SELECT * FROM KART"));
            if (auto opened = own.open(); !opened)
                return opened.error();
            rows = &own;
        }
        DatasetCardSource cards(rows);
        // No copies argument is given, so the preview prepares the default count, starting from
        // request.startPosition.
        auto pages = LabelReport::prepare(*layout, &cards, request.startPosition);
        if (!pages)
            return pages.error();
        return LabelOutput::preview(std::move(pages).value(), parent);
    });
}

} // namespace lorvan::app
