/*
 * A modal dialog that picks name or title order and either previews or designs the Rehber layout.
 * Both paths build the same preparer, which binds KartQR and the chosen order. The radio choice is
 * read when Tamam or Düzenle is pressed. The order is applied to the query only when the running
 * layout asks for TIP.
 */
#include "app/reports/TRehberForm.h"

#include "app/data/TDM.h"
#include "app/reports/RaporYolu.h"
#include "app/reports/ReportShow.h"
#include "core/report/Report.h"
#include "core/settings/ProgramFolder.h"
#include "ui/WindowPlacement.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lorvan::app {

TRehberForm::TRehberForm(QWidget *parent)
    : QDialog(parent),
      m_byName(new QRadioButton(QStringLiteral("Adı Soyadına göre"))),
      m_byTitle(new QRadioButton(QStringLiteral("Ünvanına göre"))),
      m_edit(new QPushButton(QStringLiteral("Düzenle"), this)),
      m_cancel(new QPushButton(QStringLiteral("İptal"), this)),
      m_ok(new QPushButton(QStringLiteral("Tamam"), this))
{
    setObjectName(QStringLiteral("RehberForm"));
    setWindowTitle(QStringLiteral("Rehber Düzeni"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto *order = new QGroupBox(QStringLiteral("Rehber Sıralaması"), this);
    order->setObjectName(QStringLiteral("RehberSiralamasi"));
    m_byName->setObjectName(QStringLiteral("AdiSoyadinaGore"));
    m_byTitle->setObjectName(QStringLiteral("UnvaninaGore"));
    m_byName->setChecked(true);
    auto *orderLayout = new QVBoxLayout(order);
    orderLayout->addWidget(m_byName);
    orderLayout->addWidget(m_byTitle);
    m_edit->setObjectName(QStringLiteral("Duzenle"));
    m_cancel->setObjectName(QStringLiteral("Iptal"));
    m_ok->setObjectName(QStringLiteral("Tamam"));
    m_ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(order);
    layout->addLayout(buttons);

    connect(m_edit, &QPushButton::clicked, this, &TRehberForm::editLayout);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &TRehberForm::print);

    // Centred on the screen; a remembered place wins.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Rehber Listesi"), false);
}

int TRehberForm::orderIndex() const { return m_byTitle->isChecked() ? 1 : 0; }

ui::PreviewWindow::Preparer TRehberForm::preparer()
{
    TDM *dm = TDM::instance();
    if (!dm)
        return {};
    db::Dataset *cards = &dm->KartQR;
    // Read once when the preparer is built, so a radio change after that does not affect a preview
    // already started.
    const CardReports::Order order = orderIndex() == 1 ? CardReports::Order::Title : CardReports::Order::Name;
    return [cards, order](const report::Report &layout) {
        // The layout asks for "TIP" when its page starts; the card query takes the order at that moment.
        Error reopenError;
        auto answer = [cards, order, &reopenError](const QString &name) -> QVariant {
            // Any other name gets an empty QVariant. The comparison ignores case, so "tip" or
            // "Tip" also match.
            if (name.compare(QLatin1String("TIP"), Qt::CaseInsensitive) != 0)
                return {};
            return CardReports::answerTip(cards, order, &reopenError);
        };
        return CardReports::prepare(layout, cards, CardReports::kKartlar, answer, &reopenError);
    };
}

void TRehberForm::print()
{
    report::Report layout;
    loadReportLayout(&layout, RaporYolu(CardReports::kRehber, this), this);
    ReportShow::preview(layout, preparer(), this);
}

void TRehberForm::editLayout()
{
    const QString path = RaporYolu(CardReports::kRehber, this);
    ReportShow::design(path, preparer(), this);
}

} // namespace lorvan::app
