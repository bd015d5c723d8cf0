/*
 * A modal dialog for choosing a group, filled from GrupTB the first time it is shown. Tamam
 * rebuilds KartQR's SELECT from the group choice, previews the GrupLis layout over it and then
 * reopens KartQR in name order. Düzenle opens the designer on the same file, and every close that
 * reaches done closes GrupTB.
 */
#include "app/reports/TGrupLisForm.h"

#include "app/data/TDM.h"
#include "app/reports/RaporYolu.h"
#include "app/reports/ReportShow.h"
#include "core/report/Report.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Turkish.h"
#include "headless/cardreports/CardReports.h"
#include "ui/MessageBox.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace lorvan::app {

TGrupLisForm::TGrupLisForm(QWidget *parent)
    : QDialog(parent),
      m_group(new QComboBox(this)),
      m_allGroups(new QCheckBox(QStringLiteral("Tüm Grupları Listele"), this)),
      m_edit(new QPushButton(QStringLiteral("Düzenle"), this)),
      m_cancel(new QPushButton(QStringLiteral("İptal"), this)),
      m_ok(new QPushButton(QStringLiteral("Tamam"), this))
{
    setObjectName(QStringLiteral("GrupLisForm"));
    setWindowTitle(QStringLiteral("Grup Listesi"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    // The drop-down lists the names under one column heading.
    auto *model = new QStandardItemModel(0, 1, this);
    model->setHorizontalHeaderLabels({QStringLiteral("Gruplar")});
    auto *popup = new QTreeView(m_group);
    popup->setRootIsDecorated(false);
    popup->header()->setVisible(true);
    m_group->setModel(model);
    m_group->setView(popup);
    m_group->setObjectName(QStringLiteral("GrupCombo"));
    m_group->setMinimumWidth(220);
    m_allGroups->setObjectName(QStringLiteral("TumGruplar"));
    m_edit->setObjectName(QStringLiteral("Duzenle"));
    m_cancel->setObjectName(QStringLiteral("Iptal"));
    m_ok->setObjectName(QStringLiteral("Tamam"));
    m_ok->setDefault(true);

    auto *label = new QLabel(QStringLiteral("Grup Seçiniz"), this);
    label->setBuddy(m_group);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_group);
    layout->addWidget(m_allGroups);
    layout->addLayout(buttons);

    connect(m_edit, &QPushButton::clicked, this, &TGrupLisForm::editLayout);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &TGrupLisForm::print);

    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Grup Listesi"), false);
}

void TGrupLisForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag keeps a later show, after the dialog has been hidden and shown again, from
    // reloading GrupTB; the list is filled once per dialog.
    if (!m_filled) {
        m_filled = true;
        fillGroups();
    }
}

void TGrupLisForm::fillGroups()
{
    TDM *dm = TDM::instance();
    if (!dm)
        return;
    // A failed reopen leaves the drop-down empty, so no group can be chosen.
    if (auto opened = CardReports::reopen(&dm->GrupTB, QStringLiteral("SELECT * FROM GRUP")); !opened) {
        ui::MessageBox::showError(opened.error(), this);
        return;
    }
    QStringList names;
    const int column = dm->GrupTB.fieldIndex(QStringLiteral("GRUP_ADI"));
    // A missing GRUP_ADI column gives -1 and the loop runs no rows, leaving an empty list. Null
    // names are skipped, so rows without a name do not appear as blank items.
    for (int row = 0; column >= 0 && row < dm->GrupTB.rowCount(); ++row) {
        const QVariant name = dm->GrupTB.value(row, column);
        if (!name.isNull())
            names << name.toString();
    }
    // Sorted with the Turkish comparison; being stable, equal names keep their table order.
    std::stable_sort(names.begin(), names.end(), text::Turkish::lessThan);
    m_group->clear();
    m_group->addItems(names);
    // Nothing is selected at first, so currentText stays empty until the user picks a group.
    m_group->setCurrentIndex(-1);
}

void TGrupLisForm::print()
{
    TDM *dm = TDM::instance();
    if (!dm)
        return;
    db::Dataset *cards = &dm->KartQR;
    cards->close();
    // The SELECT is built from the check box and the combo's current text, which is empty when no
    // group was picked.
    cards->setSelectSql(CardReports::groupList(m_allGroups->isChecked(), m_group->currentText()));
    if (auto opened = cards->open(); !opened) {
        ui::MessageBox::showError(opened.error(), this);
    } else {
        // The layout is loaded only when the query opened. A missing file still reaches preview,
        // as an empty report.
        report::Report layout;
        loadReportLayout(&layout, RaporYolu(CardReports::kGrupLis, this), this);
        ReportShow::preview(
            layout, [cards](const report::Report &l) { return CardReports::prepare(l, cards, CardReports::kGrupKart); },
            this);
    }
    // The main list goes back to every card in name order, whatever happened above.
    if (auto restored = CardReports::reopen(cards, CardReports::nameOrder()); !restored)
        ui::MessageBox::showError(restored.error(), this);
}

void TGrupLisForm::editLayout()
{
    TDM *dm = TDM::instance();
    // A missing file has already been reported by RaporYolu and gives an empty path, which the
    // designer opens as an empty report.
    const QString path = RaporYolu(CardReports::kGrupLis, this);
    // Stays empty when there is no data module; the designer is opened on the path all the same.
    ui::PreviewWindow::Preparer preparer;
    if (dm) {
        db::Dataset *cards = &dm->KartQR;
        preparer = [cards](const report::Report &l) { return CardReports::prepare(l, cards, CardReports::kGrupKart); };
    }
    ReportShow::design(path, preparer, this);
}

void TGrupLisForm::done(int result)
{
    // İptal, Escape and the window's close button all reach done through reject, so GrupTB is
    // closed whichever of these ends the dialog.
    if (TDM *dm = TDM::instance())
        dm->GrupTB.close();
    QDialog::done(result);
}

} // namespace lorvan::app
