#pragma once

#include "core/Result.h"

#include <QWidget>

class QPushButton;

namespace lorvan::db {
class DatasetTableModel;
}

namespace lorvan::ui {
class ReadOnlyGrid;
}

namespace lorvan::app {

class TDM;

// The main window's notes page: the side panel "Menü" with "Yeni Not", "Notu Sil" and "Notu Aç",
// and the panel "Notlar" with a read-only grid over the data module's NotlarTB (desktop icon,
// "Tarih", "Konu", "Not"; sorted by date). A double click opens the note window on that note.
// The main window opens and closes NotlarTB and restores and saves the grid's layout "NOTLAR"
// through restoreLayout() and saveLayout().
class NotesPage : public QWidget {
    Q_OBJECT
public:
    explicit NotesPage(TDM *dm, QWidget *parent = nullptr);

    ui::ReadOnlyGrid *grid() const { return m_grid; }
    QPushButton *yeniButton() const { return m_yeni; }
    QPushButton *silButton() const { return m_sil; }
    QPushButton *acButton() const { return m_ac; }

    static QString layoutName(); // "NOTLAR"
    void restoreLayout();
    Result<void> saveLayout() const;

    // The commands of the three buttons.
    void yeniNot();
    void notuSil();
    void notuAc();

private:
    void openNoteWindow();
    void followDataset();

    TDM *m_dm;
    db::DatasetTableModel *m_model;
    ui::ReadOnlyGrid *m_grid;
    QPushButton *m_yeni;
    QPushButton *m_sil;
    QPushButton *m_ac;
    bool m_syncing = false;
};

} // namespace lorvan::app
