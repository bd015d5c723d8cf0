/*
 * Builds the agenda page from a group of six radio buttons, whose ids are the View values, and a
 * scheduler over an AgendaStorage opened on the data module's VMTS. A change of the chosen button
 * goes through viewChosen to the scheduler's layout. openAgenda resets the choice to Bugun with
 * signals blocked and sets the day layout itself. The iCalendar items are actions in the
 * scheduler's area menu that work through IcsTransfer on the same storage, while exportToExcel
 * writes the occurrences of AgendaWorkbook's period to a workbook.
 */
#include "app/agenda/AgendaPage.h"

#include "app/data/TDM.h"
#include "core/agenda/AgendaWorkbook.h"
#include "core/agenda/SchedulerTexts.h"
#include "headless/agenda/AgendaStorage.h"
#include "headless/agenda/IcsTransfer.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/scheduler/Scheduler.h"

#include <QAction>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lorvan::app {

using ui::scheduler::Scheduler;
using ui::scheduler::SchedulerView;

// m_storage is built before m_scheduler, which is made over it; this holds because the header
// declares m_storage before m_scheduler, and reordering those members would hand the scheduler an
// unset pointer.
AgendaPage::AgendaPage(TDM *dm, QWidget *parent)
    : QWidget(parent),
      m_dm(dm),
      m_storage(new agenda::AgendaStorage(&dm->VMTS, this)),
      m_scheduler(new Scheduler(m_storage)),
      m_views(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("AjandaGovdesi"));
    auto *choice = new QGroupBox(QStringLiteral("Görünüm"));
    choice->setObjectName(QStringLiteral("Gorunum"));
    auto *choiceLayout = new QVBoxLayout(choice);
    const QStringList items{QStringLiteral("Saatlik"),  QStringLiteral("Günlük"), QStringLiteral("Bugün"),
                            QStringLiteral("Haftalık"), QStringLiteral("Aylık"),  QStringLiteral("Yıllık")};
    // Each button's id is its index in items, so the order of items must match the View enum, from
    // Saatlik = 0 to Yillik = 5.
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i));
        b->setObjectName(QStringLiteral("Gorunum%1").arg(i));
        m_views->addButton(b, i);
        choiceLayout->addWidget(b);
    }
    choiceLayout->addStretch(1);
    // Bugün is checked before the toggle handler is connected, so building the page does not call
    // viewChosen.
    m_views->button(Bugun)->setChecked(true);
    // Only a change of the chosen item acts: choosing the item already chosen toggles nothing.
    connect(m_views, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // idToggled fires both for the button turned off and for the one turned on; acting only on
        // the second keeps a change to one viewChosen call.
        if (on)
            viewChosen(id);
    });

    auto *panel = new QGroupBox(QStringLiteral("Ajanda"));
    panel->setObjectName(QStringLiteral("AjandaPaneli"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(m_scheduler);

    // The actions belong to the page and are added to the scheduler's event area menu.
    auto *exportIcsItem = new QAction(exportIcsCaption(), this);
    exportIcsItem->setObjectName(QStringLiteral("IcsAktar"));
    connect(exportIcsItem, &QAction::triggered, this, &AgendaPage::exportIcs);
    auto *importIcsItem = new QAction(importIcsCaption(), this);
    importIcsItem->setObjectName(QStringLiteral("IcsAl"));
    connect(importIcsItem, &QAction::triggered, this, &AgendaPage::importIcs);
    m_scheduler->addAreaActions({exportIcsItem, importIcsItem});

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice);
    layout->addWidget(panel, 1);
}

AgendaPage::~AgendaPage() = default;

QRadioButton *AgendaPage::viewButton(int value) const { return qobject_cast<QRadioButton *>(m_views->button(value)); }

int AgendaPage::currentView() const { return m_views->checkedId(); }

void AgendaPage::openAgenda()
{
    // The scheduler texts are installed on each open, before the view is set.
    agenda::SchedulerTexts::install();
    {
        // The blocker keeps checking Bugün from reaching viewChosen; the day layout and today's
        // selection are set directly below instead.
        QSignalBlocker block(m_views);
        m_views->button(Bugun)->setChecked(true);
    }
    m_scheduler->view()->setLayout(SchedulerView::Layout::Day);
    m_scheduler->selectToday();
}

void AgendaPage::viewChosen(int value)
{
    // Bugün and Aylık set the view's layout directly and then move the selection, either to today
    // or to the month of the first day; the other items go through setLayoutKind. Unknown ids
    // change nothing.
    switch (value) {
    case Saatlik:
        m_scheduler->setLayoutKind(SchedulerView::Layout::TimeLine);
        break;
    case Gunluk:
        m_scheduler->setLayoutKind(SchedulerView::Layout::Day);
        break;
    case Bugun:
        m_scheduler->view()->setLayout(SchedulerView::Layout::Day);
        m_scheduler->selectToday();
        break;
    case Haftalik:
        m_scheduler->setLayoutKind(SchedulerView::Layout::Week);
        break;
    case Aylik:
        m_scheduler->view()->setLayout(SchedulerView::Layout::Month);
        m_scheduler->selectMonthOfFirstDay();
        break;
    case Yillik:
        m_scheduler->setLayoutKind(SchedulerView::Layout::Year);
        break;
    default:
        break;
    }
}

void AgendaPage::exportToExcel()
{
    const QString chosen =
        ui::FileChooser::saveFile(this, QStringLiteral("Excel'e"), QString(), QStringLiteral("*.xls"));
    if (chosen.isEmpty())
        return;
    // xlsFileName turns the name the user chose into the path that is written.
    const QString path = agenda::AgendaWorkbook::xlsFileName(chosen);
    Result<int> written = Error{};
    // Both branches set written, so a failure to read the occurrences reaches the same error box
    // as a failure to write the file.
    Result<QList<agenda::Occurrence>> events =
        m_storage->occurrences(agenda::AgendaWorkbook::periodStart(), agenda::AgendaWorkbook::periodEnd());
    if (events)
        written = agenda::AgendaWorkbook::write(path, events.value());
    else
        written = events.error();
    // The message comes also after a failure; the error follows it.
    m_dm->MesajVer.setText(agenda::AgendaWorkbook::completionMessage());
    m_dm->MesajVer.execute(this);
    if (!written)
        ui::MessageBox::showError(written.error(), this);
}

void AgendaPage::exportIcs()
{
    // The path is not const, because a name without a suffix gets ".ics" added: "plan" becomes
    // "plan.ics", while "plan.txt" stays as it is.
    QString path = ui::FileChooser::saveFile(this, exportIcsCaption(), QString(), QStringLiteral("*.ics"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ics");
    // On success the value is the number of events written, which the message below reports.
    Result<int> written = agenda::IcsTransfer::exportFile(*m_storage, path);
    if (!written) {
        ui::MessageBox::showError(written.error(), this);
        return;
    }
    ui::MessageBox::information(
        QStringLiteral("%1 olay %2 dosyasına aktarıldı.").arg(written.value()).arg(QFileInfo(path).fileName()), this);
}

void AgendaPage::importIcs()
{
    const QString path = ui::FileChooser::openFile(this, importIcsCaption(), QString(), QStringLiteral("*.ics"));
    if (path.isEmpty())
        return;
    // On success the count holds how many events were added and how many were skipped because the
    // agenda already had them.
    Result<agenda::IcsTransfer::ImportCount> count = agenda::IcsTransfer::importFile(*m_storage, path);
    if (!count) {
        ui::MessageBox::showError(count.error(), this);
        return;
    }
    // The scheduler is reloaded only after a successful import, so the added events appear.
    m_scheduler->reload();
    ui::MessageBox::information(
        QStringLiteral("%1 olay eklendi; %2 olay ajandada zaten vardı.").arg(count->added).arg(count->skipped), this);
}

} // namespace lorvan::app
