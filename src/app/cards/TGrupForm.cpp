/*
 * Shows the group names of the data module's GrupTB in an editable grid with a navigator. Each
 * program-initiated show reopens GrupTB on the whole GRUP table and resets m_closing. Every close
 * passes through done, which first stores a pending row whose name is not blank and then closes
 * GrupTB. m_closing makes that step run only once per show, even if done is reached again.
 */
#include "app/cards/TGrupForm.h"

#include "app/data/TDM.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Trim.h"
#include "ui/DataGrid.h"
#include "ui/DataGridView.h"
#include "ui/GridNavigator.h"
#include "ui/MessageBox.h"
#include "ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lorvan::app {

using ui::GridNavigator;

TGrupForm::TGrupForm(QWidget *parent)
    : QDialog(parent), m_grid(new ui::DataGrid(this)), m_close(new QPushButton(QStringLiteral("Kapat"), this))
{
    setObjectName(QStringLiteral("GrupForm"));
    setWindowTitle(QStringLiteral("Grup Tanımları"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(360, 420);

    TDM *dm = TDM::instance();
    m_grid->setObjectName(QStringLiteral("GrupGrid"));
    // Only GRUP_ADI is shown, so sorting on column 0 sorts the groups by name.
    m_grid->setDataset(&dm->GrupTB, {QStringLiteral("GRUP_ADI")});
    m_grid->setHeaderCaption(QStringLiteral("GRUP_ADI"), QStringLiteral("Gruplar"));
    m_grid->setNewRowPrompt(QStringLiteral("Yeni bir satır eklemek için buraya tıklayın"));
    m_grid->sortByColumn(0, Qt::AscendingOrder);

    m_navigator = new GridNavigator(m_grid, this);
    m_navigator->addButton(GridNavigator::Button::Insert, QStringLiteral("Yeni"));
    m_navigator->addButton(GridNavigator::Button::Delete, QStringLiteral("Sil"));
    m_navigator->addButton(GridNavigator::Button::Post, QStringLiteral("Kaydet"));
    m_navigator->addButton(GridNavigator::Button::Cancel, QStringLiteral("Vazgeç"));

    m_close->setObjectName(QStringLiteral("KapatBtn"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_navigator);
    layout->addLayout(bottom);

    // The placement object is a Qt child of the dialog and works under the section name "Grup
    // Tanımları" in Formlar.ini.
    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Grup Tanımları"), /*sizeable*/ true);
}

void TGrupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, so GrupTB is reopened only when the program shows the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TGrupForm::FormShow()
{
    m_closing = false;
    db::Dataset &grup = TDM::instance()->GrupTB;
    // The dataset is closed first so its select text can be set again. If opening fails, the error
    // is reported and the navigator still takes its button states from the dataset.
    grup.close();
    grup.setSelectSql(QStringLiteral("SELECT * FROM GRUP"));
    if (Result<void> opened = grup.open(); !opened)
        ui::MessageBox::showError(opened.error(), this);
    m_navigator->applyState();
}

void TGrupForm::FormCloseQuery()
{
    db::Dataset &grup = TDM::instance()->GrupTB;
    // The cell being typed into belongs to the row that is checked.
    m_grid->view()->endCellEditing(true);
    const db::Dataset::State s = grup.state();
    // There is nothing to store unless a row is being inserted or edited.
    if (s != db::Dataset::State::Insert && s != db::Dataset::State::Edit)
        return;
    // A name made only of blanks or control characters is not posted. The row stays pending and is
    // dropped when done closes GrupTB.
    if (text::Trim::blanksAndControls(grup.field(QStringLiteral("GRUP_ADI")).toString()).isEmpty())
        return;
    // Closing is never refused: a store the database rejects is reported and the row dropped.
    if (Result<void> posted = grup.post(); !posted)
        ui::MessageBox::showError(posted.error(), this);
}

// Kapat, Esc and the title bar all end here through close or reject. The flag stops a second pass
// from checking or closing the dataset again.
void TGrupForm::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        FormCloseQuery();
        // A row still pending (a blank name) goes with the dataset, without a word.
        TDM::instance()->GrupTB.close();
    }
    QDialog::done(result);
}

} // namespace lorvan::app
