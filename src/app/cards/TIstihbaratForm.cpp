/*
 * Builds a dialog with one data memo bound to the ISTIHBARAT field of the data module's KartTB,
 * plus a bar whose Kapat button accepts. The dialog itself opens, posts and cancels nothing. The
 * memo works on whatever row KartTB has current while the dialog is shown.
 */
#include "app/cards/TIstihbaratForm.h"

#include "app/data/TDM.h"
#include "core/settings/ProgramFolder.h"
#include "ui/DataMemo.h"
#include "ui/WindowPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorvan::app {

TIstihbaratForm::TIstihbaratForm(QWidget *parent)
    : QDialog(parent), m_memo(new ui::DataMemo(this)), m_close(new QPushButton(QStringLiteral("Kapat"), this))
{
    setObjectName(QStringLiteral("IstihbaratForm"));
    setWindowTitle(QStringLiteral("İstihbarat Bilgileri"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(480, 360);

    m_memo->setObjectName(QStringLiteral("IstihbaratMemo"));
    // The memo is bound to the KartTB instance the card editor also uses, so typed remarks go into
    // that editor's current card.
    m_memo->bind(&TDM::instance()->KartTB, QStringLiteral("ISTIHBARAT"));

    m_close->setObjectName(QStringLiteral("KapatBtn"));
    // Enter belongs to the text box (a new line), never to a default button.
    m_close->setAutoDefault(false);
    m_close->setDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("IstihbaratBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    barLayout->addStretch();
    barLayout->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    // With no margins or spacing, the memo fills the window down to the button bar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_memo, 1);
    layout->addWidget(bar);

    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("İstihbarat Form"), /*sizeable*/ true);
}

} // namespace lorvan::app
