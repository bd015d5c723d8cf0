#pragma once

#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace lorvan::agenda {
class AgendaStorage;
}
namespace lorvan::ui::scheduler {
class Scheduler;
}

namespace lorvan::app {

class TDM;

// The agenda page's body: the view choice "Görünüm" at the left and the scheduler in the panel
// "Ajanda", over table AJANDA through the data module's transaction. Also the page's export to Excel
// and the iCalendar items of the event area's menu.
class AgendaPage : public QWidget {
    Q_OBJECT
public:
    // The items of "Görünüm", by their values.
    enum View { Saatlik = 0, Gunluk = 1, Bugun = 2, Haftalik = 3, Aylik = 4, Yillik = 5 };

    explicit AgendaPage(TDM *dm, QWidget *parent = nullptr);
    ~AgendaPage() override;

    ui::scheduler::Scheduler *scheduler() const { return m_scheduler; }
    agenda::AgendaStorage *storage() const { return m_storage; }
    QRadioButton *viewButton(int value) const;
    int currentView() const;

    // When the main window is shown: "Bugün" chosen, today in the day view, the period read.
    void openAgenda();

    // "Excel'e->".
    void exportToExcel();
    // The event area's iCalendar items.
    void exportIcs();
    void importIcs();

    static QString exportIcsCaption() { return QStringLiteral("iCalendar Dosyasına Aktar..."); }
    static QString importIcsCaption() { return QStringLiteral("iCalendar Dosyasından Al..."); }

private:
    void viewChosen(int value);

    TDM *m_dm;
    agenda::AgendaStorage *m_storage;
    ui::scheduler::Scheduler *m_scheduler;
    QButtonGroup *m_views;
};

} // namespace lorvan::app
