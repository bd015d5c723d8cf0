/*
 * Builds the notes page: a button column and a read-only grid fed by a table model over the data
 * module's NotlarTB. It keeps the grid's current row and the dataset's current row in step in both
 * directions, and the shared m_syncing flag stops each direction from feeding back into the other.
 * While a note is being inserted or edited, a move in the grid is undone by pulling the grid back
 * to the dataset's row. A double click then opens the note window on the pending note rather than
 * on the clicked row.
 */
#include "app/cards/NotesPage.h"

#include "app/cards/NoteIcons.h"
#include "app/cards/TNotForm.h"
#include "app/data/TDM.h"
#include "db/DatasetTableModel.h"
#include "ui/GridSortProxy.h"
#include "ui/MessageBox.h"
#include "ui/ReadOnlyGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lorvan::app {

namespace {

// This list sets the column order for both the model and the proxy. kDurumColumn and kTarihColumn
// index into it, so reordering the list means changing those constants too.
const QStringList kFields{QStringLiteral("DURUM"), QStringLiteral("KAYIT_TARIHI"), QStringLiteral("KONU"),
                          QStringLiteral("ACIKLAMA")};
constexpr int kDurumColumn = 0;
constexpr int kTarihColumn = 1;

// setAutoDefault(false) keeps the button from becoming the default button when it has focus.
QPushButton *menuButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

NotesPage::NotesPage(TDM *dm, QWidget *parent)
    : QWidget(parent),
      m_dm(dm),
      m_model(new db::DatasetTableModel(&dm->NotlarTB, this)),
      m_grid(new ui::ReadOnlyGrid),
      m_yeni(menuButton(QStringLiteral("Yeni Not"), QStringLiteral("YeniNotBtn"), this)),
      m_sil(menuButton(QStringLiteral("Notu Sil"), QStringLiteral("NotuSilBtn"), this)),
      m_ac(menuButton(QStringLiteral("Notu Aç"), QStringLiteral("NotuAcBtn"), this))
{
    setObjectName(QStringLiteral("NotlarPage"));

    auto *menu = new QGroupBox(QStringLiteral("Menü"), this);
    menu->setObjectName(QStringLiteral("MenuPanel"));
    auto *menuLayout = new QVBoxLayout(menu);
    menuLayout->addWidget(m_yeni);
    menuLayout->addWidget(m_sil);
    menuLayout->addWidget(m_ac);
    menuLayout->addStretch();

    // DURUM gets an empty caption because its column shows only an icon.
    m_model->setFields(kFields);
    m_model->setHeaderCaption(QStringLiteral("DURUM"), QString());
    m_model->setHeaderCaption(QStringLiteral("KAYIT_TARIHI"), QStringLiteral("Tarih"));
    m_model->setHeaderCaption(QStringLiteral("KONU"), QStringLiteral("Konu"));
    m_model->setHeaderCaption(QStringLiteral("ACIKLAMA"), QStringLiteral("Not"));
    m_grid->setObjectName(QStringLiteral("NotlarGrid"));
    m_grid->view()->setObjectName(QStringLiteral("NotlarGridView"));
    // The proxy addresses columns by name. The value icons map DURUM's text "0" to the sticky note
    // and "1" to the plain document.
    m_grid->proxy()->setColumnNames(kFields);
    // DURUM 0: shown on the desktop.
    m_grid->proxy()->setValueIcons(
        kDurumColumn, {{QStringLiteral("0"), NoteIcons::sticky()}, {QStringLiteral("1"), NoteIcons::document()}});
    m_grid->setSourceModel(m_model);
    m_grid->setEmptyText(QStringLiteral("<Bilgi bulunmadı>"));
    m_grid->view()->setIconSize(QSize(16, 16));
    m_grid->view()->setFocusPolicy(Qt::NoFocus);
    m_grid->view()->setWordWrap(true);
    QHeaderView *header = m_grid->view()->horizontalHeader();
    // Widths are in pixels. The 26-pixel first column fits the 16-pixel icon, column 2 is KONU,
    // and the last column, ACIKLAMA, stretches to fill the rest.
    header->resizeSection(kDurumColumn, 26);
    header->resizeSection(kTarihColumn, 120);
    header->resizeSection(2, 180);
    header->setStretchLastSection(true);
    // The grid starts sorted by KAYIT_TARIHI, oldest first.
    m_grid->sortBy(kTarihColumn, Qt::AscendingOrder);

    auto *notes = new QGroupBox(QStringLiteral("Notlar"), this);
    notes->setObjectName(QStringLiteral("NotlarPanel"));
    auto *notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(m_grid);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(menu);
    layout->addWidget(notes, 1);

    connect(m_yeni, &QPushButton::clicked, this, &NotesPage::yeniNot);
    connect(m_sil, &QPushButton::clicked, this, &NotesPage::notuSil);
    connect(m_ac, &QPushButton::clicked, this, &NotesPage::notuAc);

    // The grid's current row and the dataset's follow each other.
    connect(m_grid, &ui::ReadOnlyGrid::currentSourceRowChanged, this, [this](int row) {
        // When m_syncing is set, the change came from followDataset. A row below 0 means no row,
        // and the same row needs no move.
        if (m_syncing || row < 0 || row == m_dm->NotlarTB.currentRow())
            return;
        // A pending note keeps its place: moving would store it without the window's checks.
        const db::Dataset::State s = m_dm->NotlarTB.state();
        if (s == db::Dataset::State::Insert || s == db::Dataset::State::Edit) {
            followDataset();
            return;
        }
        // The flag stays set while the dataset moves, so followDataset, reached through
        // currentRowChanged, returns at once instead of moving the grid again.
        m_syncing = true;
        m_dm->NotlarTB.setCurrentRow(row);
        m_syncing = false;
    });
    connect(&dm->NotlarTB, &db::Dataset::currentRowChanged, this, &NotesPage::followDataset);
    connect(&dm->NotlarTB, &db::Dataset::rowsReset, this, &NotesPage::followDataset);
    // A double click on an empty dataset does nothing. While a note is pending, the dataset stays
    // on that note, so the window opens on it rather than on the clicked row.
    connect(m_grid, &ui::ReadOnlyGrid::rowDoubleClicked, this, [this](int row) {
        if (row < 0 || m_dm->NotlarTB.isEmpty())
            return;
        const db::Dataset::State s = m_dm->NotlarTB.state();
        const bool pending = s == db::Dataset::State::Insert || s == db::Dataset::State::Edit;
        if (!pending && row != m_dm->NotlarTB.currentRow())
            m_dm->NotlarTB.setCurrentRow(row);
        notuAc();
    });
}

QString NotesPage::layoutName() { return QStringLiteral("NOTLAR"); }

void NotesPage::restoreLayout() { m_dm->GYukle(m_grid->view(), layoutName()); }

Result<void> NotesPage::saveLayout() const { return m_dm->GKaydet(m_grid->view(), layoutName()); }

// Moves the grid to the dataset's current row. It runs when the dataset's row changes or its rows
// are reset, and it also undoes a grid move while a note is pending. A row outside the model, such
// as -1, leaves the grid where it is.
void NotesPage::followDataset()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_dm->NotlarTB.currentRow();
    // Checking the upper bound keeps a dataset row the model does not yet hold from reaching the
    // grid.
    if (row >= 0 && row < m_model->rowCount())
        m_grid->setCurrentSourceRow(row);
    m_syncing = false;
}

void NotesPage::yeniNot()
{
    // The mode is a static of TNotForm, so it is set before the window is made.
    TNotForm::NotModu = TNotForm::YeniModu;
    openNoteWindow();
}

void NotesPage::notuSil()
{
    db::Dataset &notlar = m_dm->NotlarTB;
    if (notlar.isEmpty())
        return;
    // If the user answers no to SilSor, nothing is removed. A failed removal is only reported.
    if (!m_dm->SilSor.confirmed(this))
        return;
    if (Result<void> removed = notlar.remove(); !removed)
        ui::MessageBox::showError(removed.error(), this);
}

void NotesPage::notuAc()
{
    if (m_dm->NotlarTB.isEmpty())
        return;
    openNoteWindow();
}

// The window is modal, with the main window as parent, and it is destroyed when exec returns.
void NotesPage::openNoteWindow()
{
    TNotForm form(window());
    form.exec();
}

} // namespace lorvan::app
