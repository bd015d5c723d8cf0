/*
 * Both commands fetch the data module, load a card layout by name and hand it to the report
 * display with a preparer bound to KartQR. "Tek Satırlı" first reopens KartQR in name order and
 * stops with an error message if that fails.
 */
#include "app/reports/CardReportCommands.h"

#include "app/data/TDM.h"
#include "app/reports/RaporYolu.h"
#include "app/reports/ReportShow.h"
#include "core/report/Report.h"
#include "headless/cardreports/CardReports.h"
#include "ui/MessageBox.h"

namespace lorvan::app {

namespace {

ui::PreviewWindow::Preparer cardsPreparer(db::Dataset *cards)
{
    // The lambda captures only the dataset pointer, so KartQR is read when the preview runs the
    // layout, not when the command is chosen.
    return [cards](const report::Report &layout) { return CardReports::prepare(layout, cards, CardReports::kKartlar); };
}

void showCards(const QString &name, db::Dataset *cards, QWidget *parent)
{
    report::Report layout;
    loadReportLayout(&layout, RaporYolu(name, parent), parent);
    ReportShow::preview(layout, cardsPreparer(cards), parent);
}

} // namespace

void CardReportCommands::bilgiFormu(QWidget *parent)
{
    TDM *dm = TDM::instance();
    if (!dm)
        return;
    showCards(CardReports::kBilgiFormu, &dm->KartQR, parent);
}

void CardReportCommands::tekSatirli(QWidget *parent)
{
    TDM *dm = TDM::instance();
    if (!dm)
        return;
    if (auto opened = CardReports::reopen(&dm->KartQR, CardReports::nameOrder()); !opened) {
        ui::MessageBox::showError(opened.error(), parent);
        return;
    }
    showCards(CardReports::kTekSatir, &dm->KartQR, parent);
}

} // namespace lorvan::app
