/*
 * Builds the card editor: panels of data-bound editors over the data module's KartTB, a command
 * bar whose commands go to the Yeni, Kaydet, Sil, Düzelt, Yenile and Vazgeç handlers, and buttons
 * that open the groups, picture and remarks windows. KartKaynak and SeciliKartID are read on the
 * first program-initiated show, which reopens KartTB on one card or on all cards and reopens
 * GrupTB for the group drop-down. m_open marks the span from that show to the close. done keeps
 * the dialog open while a card is pending, unless a stop was requested; otherwise it unhooks the
 * bar and the insert reaction and closes both datasets.
 */
#include "app/cards/TKartForm.h"

#include "app/cards/TGrupForm.h"
#include "app/cards/TIstihbaratForm.h"
#include "app/cards/TResimForm.h"
#include "app/data/TDM.h"
#include "core/Clock.h"
#include "core/StopRequest.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Trim.h"
#include "db/Statement.h"
#include "ui/DataComboBox.h"
#include "ui/DataDateBox.h"
#include "ui/DataMemo.h"
#include "ui/DataPictureBox.h"
#include "ui/DataRadioGroup.h"
#include "ui/DataTextBox.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldLink.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lorvan::app {

// FormShow reads these. "ANA" limits KartTB to the card whose id is in SeciliKartID, quoted into
// the SQL; any other value opens every card.
QString KartKaynak;
QString SeciliKartID;

using ui::CommandBar;
using Command = ui::CommandBar::Command;

namespace {

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    ui::Style::markCaption(label);
    return label;
}

// Side buttons are never auto-default, so moving focus around the form does not make one of them
// the default button.
QPushButton *sideButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus); // not a tab stop
    b->setAutoDefault(false);
    return b;
}

} // namespace

TKartForm::TKartForm(QWidget *parent)
    : QDialog(parent),
      m_bar(new CommandBar({Command::New, Command::Save, Command::Delete, Command::Edit, Command::Refresh,
                            Command::Cancel, Command::Close},
                           this))
{
    setObjectName(QStringLiteral("KartForm"));
    setWindowTitle(QStringLiteral("Kart Bilgileri"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_bar->setModifierRule(CommandBar::ModifierRule::IgnoreModified);
    connect(m_bar, &CommandBar::triggered, this, &TKartForm::commandTriggered);

    db::Dataset *kart = &TDM::instance()->KartTB;

    // Each text box is named "ed" plus its column, bound to KartTB, and recorded in m_editors for
    // textBox() and lookups by column. It is also appended to m_tabOrder, so the order of these
    // calls becomes the tab order.
    auto text = [&](const QString &column, QWidget *owner) {
        auto *box = new ui::DataTextBox(owner);
        box->setObjectName(QStringLiteral("ed") + column);
        box->bind(kart, column);
        m_editors.insert(column, box);
        m_tabOrder << box;
        return box;
    };
    // Puts a caption in column 0 and the widgets side by side in column 1 of the next grid row.
    // Each widget's stretch is its "stretch" property if set, else 1, so two plain boxes share the
    // width equally.
    auto row = [](QGridLayout *grid, const QString &caption, const QList<QWidget *> &widgets, QWidget *panel) {
        const int r = grid->rowCount();
        grid->addWidget(captionLabel(caption, panel), r, 0);
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        for (QWidget *w : widgets)
            line->addWidget(w, w->property("stretch").isValid() ? w->property("stretch").toInt() : 1);
        grid->addLayout(line, r, 1);
    };
    // Column 1 of each panel takes all spare width, so the captions keep their own width.
    auto panel = [](const QString &title, const QString &name, QWidget *owner) {
        auto *box = new QGroupBox(title, owner);
        box->setObjectName(name);
        auto *grid = new QGridLayout(box);
        grid->setVerticalSpacing(2);
        grid->setColumnStretch(1, 1);
        return std::pair{box, grid};
    };
    // Short boxes (extensions, special codes) take less room than the ones beside them.
    auto narrow = [](QWidget *w, int stretch) {
        // A stretch of 0 keeps a widget at its own width beside boxes with stretch 1.
        w->setProperty("stretch", stretch);
        return w;
    };

    // "Kişi Bilgileri"
    auto [kisi, kisiGrid] = panel(QStringLiteral("Kişi Bilgileri"), QStringLiteral("KisiPanel"), this);
    // The registration date is left out of m_tabOrder because the box is disabled.
    m_kayitTarihi = new ui::DataDateBox(kisi);
    m_kayitTarihi->setObjectName(QStringLiteral("edKAYIT_TARIHI"));
    m_kayitTarihi->bind(kart, QStringLiteral("KAYIT_TARIHI"));
    m_kayitTarihi->setEnabled(false); // stamped when the card is begun, never typed
    m_editors.insert(QStringLiteral("KAYIT_TARIHI"), m_kayitTarihi);
    row(kisiGrid, QStringLiteral("Kayıt Tarihi"), {m_kayitTarihi}, kisi);
    row(kisiGrid, QStringLiteral("Adı"), {text(QStringLiteral("ADI"), kisi)}, kisi);
    row(kisiGrid, QStringLiteral("Soyadı"), {text(QStringLiteral("SOYADI"), kisi)}, kisi);
    row(kisiGrid, QStringLiteral("Ünvanı"), {text(QStringLiteral("UNVANI"), kisi)}, kisi);
    row(kisiGrid, QStringLiteral("Kariyer"), {text(QStringLiteral("KARIYER"), kisi)}, kisi);
    row(kisiGrid, QStringLiteral("Mesleği"), {text(QStringLiteral("MESLEGI"), kisi)}, kisi);
    // The drop-down lists GRUP_ADI from GrupTB, so GrupTB has to be open for the list to fill.
    // FormShow and GruplarClick reopen it.
    m_grup = new ui::DataComboBox(kisi);
    m_grup->setObjectName(QStringLiteral("edGRUP"));
    m_grup->setListCaption(QStringLiteral("Gruplar"));
    m_grup->setListOnly(true);
    m_grup->setListSource(&TDM::instance()->GrupTB, QStringLiteral("GRUP_ADI"));
    m_grup->bind(kart, QStringLiteral("GRUP"));
    m_editors.insert(QStringLiteral("GRUP"), m_grup);
    m_tabOrder << m_grup;
    m_gruplarBtn = sideButton(QStringLiteral("Gruplar"), QStringLiteral("GruplarBtn"), kisi);
    // The Gruplar button gets stretch 0 so the drop-down takes the rest of the line.
    row(kisiGrid, QStringLiteral("Grup"), {m_grup, narrow(m_gruplarBtn, 0)}, kisi);
    row(kisiGrid, QStringLiteral("Özel Kod 1-2-3"),
        {text(QStringLiteral("OZEL_KOD_1"), kisi), text(QStringLiteral("OZEL_KOD_2"), kisi),
         text(QStringLiteral("OZEL_KOD_3"), kisi)},
        kisi);
    // An empty stretching row after the last one keeps the rows packed at the top of the panel.
    kisiGrid->setRowStretch(kisiGrid->rowCount(), 1);

    // "Ticari Bilgileri"
    auto [ticari, ticariGrid] = panel(QStringLiteral("Ticari Bilgileri"), QStringLiteral("TicariPanel"), this);
    {
        // The two address lines share one caption. The second line sits on the next grid row with
        // column 0 empty, and rowCount then counts both rows, so the next row goes below them.
        QWidget *adres1 = text(QStringLiteral("IS_ADRES_1"), ticari);
        QWidget *adres2 = text(QStringLiteral("IS_ADRES_2"), ticari);
        const int r = ticariGrid->rowCount();
        ticariGrid->addWidget(captionLabel(QStringLiteral("İş Adresi"), ticari), r, 0);
        ticariGrid->addWidget(adres1, r, 1);
        ticariGrid->addWidget(adres2, r + 1, 1);
    }
    row(ticariGrid, QStringLiteral("İl / İlçe"),
        {text(QStringLiteral("IS_IL"), ticari), text(QStringLiteral("IS_ILCE"), ticari)}, ticari);
    row(ticariGrid, QStringLiteral("Posta Kodu"), {text(QStringLiteral("IS_POSTA_KODU"), ticari)}, ticari);
    row(ticariGrid, QStringLiteral("E-Mail"), {text(QStringLiteral("MAIL"), ticari)}, ticari);
    row(ticariGrid, QStringLiteral("Web"), {text(QStringLiteral("WEB"), ticari)}, ticari);
    row(ticariGrid, QStringLiteral("Vergi Dairesi/No"),
        {text(QStringLiteral("VERGI_DAIRESI"), ticari), text(QStringLiteral("VERGI_NO"), ticari)}, ticari);
    row(ticariGrid, QStringLiteral("Banka/Hesap No"),
        {text(QStringLiteral("BANKA_1"), ticari), text(QStringLiteral("HESAP_NO_1"), ticari)}, ticari);
    row(ticariGrid, QStringLiteral("Banka/Hesap No"),
        {text(QStringLiteral("BANKA_2"), ticari), text(QStringLiteral("HESAP_NO_2"), ticari)}, ticari);
    ticariGrid->setRowStretch(ticariGrid->rowCount(), 1);

    // "Diğer / Telefon Bilgileri"
    auto [diger, digerGrid] = panel(QStringLiteral("Diğer / Telefon Bilgileri"), QStringLiteral("DigerPanel"), this);
    {
        // StrongFocus lets the picture box take part in the tab chain built after all the editors.
        m_picture = new ui::DataPictureBox(diger);
        m_picture->setObjectName(QStringLiteral("edKART_RESMI"));
        m_picture->setEmptyText(QStringLiteral("Kart Resmi"));
        m_picture->setToolTip(QStringLiteral("Resim eklemek için sağ tıklayın."));
        m_picture->setFocusPolicy(Qt::StrongFocus);
        m_picture->setFixedSize(110, 110);
        m_picture->bind(kart, QStringLiteral("KART_RESMI"));
        m_editors.insert(QStringLiteral("KART_RESMI"), m_picture);
        m_tabOrder << m_picture;
        m_gercekBoyutBtn = sideButton(QStringLiteral("Gerçek Boyut"), QStringLiteral("GercekBoyutBtn"), diger);
        m_pictureHint = new QLabel(QStringLiteral("Resim eklemek\niçin kutucuğa\nsağ tıklayınız."), diger);
        m_pictureHint->setObjectName(QStringLiteral("ResimIpucu"));
        auto *pictureColumn = new QVBoxLayout;
        pictureColumn->addWidget(m_picture);
        pictureColumn->addWidget(m_gercekBoyutBtn);
        pictureColumn->addWidget(m_pictureHint);
        pictureColumn->addStretch();

        auto *phones = new QGridLayout;
        phones->setVerticalSpacing(2);
        phones->setColumnStretch(1, 1);
        row(phones, QStringLiteral("İş Tel -1-"),
            {text(QStringLiteral("IS_TEL_1"), diger), narrow(text(QStringLiteral("IS_DAHILI_1"), diger), 0)}, diger);
        row(phones, QStringLiteral("İş Tel -2-"),
            {text(QStringLiteral("IS_TEL_2"), diger), narrow(text(QStringLiteral("IS_DAHILI_2"), diger), 0)}, diger);
        // The extension boxes were added with stretch 0 and are capped at 50 pixels, so the phone
        // numbers take the width.
        m_editors.value(QStringLiteral("IS_DAHILI_1"))->setMaximumWidth(50);
        m_editors.value(QStringLiteral("IS_DAHILI_2"))->setMaximumWidth(50);
        row(phones, QStringLiteral("Faks"), {text(QStringLiteral("FAKS"), diger)}, diger);
        row(phones, QStringLiteral("Cep Tel -1-"), {text(QStringLiteral("CEP_TEL_1"), diger)}, diger);
        row(phones, QStringLiteral("Cep Tel -2-"), {text(QStringLiteral("CEP_TEL_2"), diger)}, diger);
        row(phones, QStringLiteral("Ev Tel"), {text(QStringLiteral("EV_TEL"), diger)}, diger);
        // The two buttons store "S" and "F" in FIRMA_SAHIS. Both join the tab chain, Şahıs first.
        m_kind = new ui::DataRadioGroup(diger);
        m_kind->setObjectName(QStringLiteral("edFIRMA_SAHIS"));
        m_sahis = m_kind->addButton(QStringLiteral("Şahıs"), QStringLiteral("S"), QStringLiteral("SahisRadio"));
        m_firma = m_kind->addButton(QStringLiteral("Firma"), QStringLiteral("F"), QStringLiteral("FirmaRadio"));
        m_kind->bind(kart, QStringLiteral("FIRMA_SAHIS"));
        m_editors.insert(QStringLiteral("FIRMA_SAHIS"), m_kind);
        m_tabOrder << m_sahis << m_firma;
        row(phones, QStringLiteral("Firma / Şahıs"), {m_kind}, diger);
        phones->setRowStretch(phones->rowCount(), 1);

        // The picture column and the phone grid sit side by side in a single row of the panel.
        const int r = digerGrid->rowCount();
        digerGrid->addLayout(pictureColumn, r, 0);
        digerGrid->addLayout(phones, r, 1);
    }

    // "Kişisel Bilgiler"
    auto [kisisel, kisiselGrid] = panel(QStringLiteral("Kişisel Bilgiler"), QStringLiteral("KisiselPanel"), this);
    {
        QWidget *adres1 = text(QStringLiteral("EV_ADRES_1"), kisisel);
        QWidget *adres2 = text(QStringLiteral("EV_ADRES_2"), kisisel);
        const int r = kisiselGrid->rowCount();
        kisiselGrid->addWidget(captionLabel(QStringLiteral("Ev Adresi"), kisisel), r, 0);
        kisiselGrid->addWidget(adres1, r, 1);
        kisiselGrid->addWidget(adres2, r + 1, 1);
    }
    row(kisiselGrid, QStringLiteral("İl / İlçe"),
        {text(QStringLiteral("EV_IL"), kisisel), text(QStringLiteral("EV_ILCE"), kisisel)}, kisisel);
    row(kisiselGrid, QStringLiteral("Posta Kodu"), {text(QStringLiteral("EV_POSTA_KODU"), kisisel)}, kisisel);
    row(kisiselGrid, QStringLiteral("T.C. Kimlik No"), {text(QStringLiteral("TCKIMLIK"), kisisel)}, kisisel);
    row(kisiselGrid, QStringLiteral("Bağkur No"), {text(QStringLiteral("BAGKUR"), kisisel)}, kisisel);
    row(kisiselGrid, QStringLiteral("SSK No"), {text(QStringLiteral("SSK"), kisisel)}, kisisel);
    row(kisiselGrid, QStringLiteral("Sicil No"), {text(QStringLiteral("SICIL_NO"), kisisel)}, kisisel);
    {
        QWidget *yer = text(QStringLiteral("DOGUM_YERI"), kisisel);
        auto *tarih = new ui::DataDateBox(kisisel);
        tarih->setObjectName(QStringLiteral("edDOGUM_TARIHI"));
        tarih->bind(kart, QStringLiteral("DOGUM_TARIHI"));
        m_editors.insert(QStringLiteral("DOGUM_TARIHI"), tarih);
        m_tabOrder << tarih;
        row(kisiselGrid, QStringLiteral("Doğum Yeri/Tar."), {yer, tarih}, kisisel);
    }
    kisiselGrid->setRowStretch(kisiselGrid->rowCount(), 1);

    // "Notlar"
    auto *notlarPanel = new QGroupBox(QStringLiteral("Notlar"), this);
    notlarPanel->setObjectName(QStringLiteral("NotlarPanel"));
    m_notlar = new ui::DataMemo(notlarPanel);
    m_notlar->setObjectName(QStringLiteral("edNOTLAR"));
    m_notlar->bind(kart, QStringLiteral("NOTLAR"));
    m_notlar->setTabChangesFocus(true); // Tab walks on through the form, as Enter does
    m_notlar->setMinimumHeight(60);
    ui::Style::markInput(m_notlar);
    m_editors.insert(QStringLiteral("NOTLAR"), m_notlar);
    m_tabOrder << m_notlar;
    m_istihbaratBtn = sideButton(QStringLiteral("......"), QStringLiteral("IstihbaratBtn"), notlarPanel);
    auto *notlarLayout = new QHBoxLayout(notlarPanel);
    notlarLayout->addWidget(m_notlar, 1);
    notlarLayout->addWidget(m_istihbaratBtn, 0, Qt::AlignBottom);

    // The panels form two columns: Kişi and Ticari on the left, Diğer and Kişisel on the right.
    // Notlar spans the bottom of the window.
    auto *columns = new QGridLayout;
    columns->addWidget(kisi, 0, 0);
    columns->addWidget(ticari, 1, 0);
    columns->addWidget(diger, 0, 1);
    columns->addWidget(kisisel, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_bar);
    layout->addLayout(columns, 1);
    layout->addWidget(notlarPanel);

    // Chains each widget to the next in the order it was created. The disabled date and the
    // NoFocus side buttons are not in the chain.
    for (int i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);

    connect(m_gruplarBtn, &QPushButton::clicked, this, &TKartForm::GruplarClick);
    connect(m_gercekBoyutBtn, &QPushButton::clicked, this, &TKartForm::GercekBoyutClick);
    connect(m_istihbaratBtn, &QPushButton::clicked, this, &TKartForm::IstihbaratClick);

    new ui::EnterMovesFocus(this);
    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Kişi Kartı"), /*sizeable*/ true);
    resize(900, 620);
}

// Unhooks the bar and the afterInsert reaction, as done does, for a form destroyed without passing
// through done. Detaching a second time only clears an already empty connection.
TKartForm::~TKartForm() { detachReactions(); }

// Returns null for a column that has no editor or whose editor is not a DataTextBox.
ui::DataTextBox *TKartForm::textBox(const QString &column) const
{
    return qobject_cast<ui::DataTextBox *>(m_editors.value(column));
}

// done uses this to tell whether a card is still pending.
bool TKartForm::isEditing() const
{
    const db::Dataset::State s = TDM::instance()->KartTB.state();
    return s == db::Dataset::State::Edit || s == db::Dataset::State::Insert;
}

void TKartForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_open stops a second FormShow when the dialog is shown again before done has closed it.
    if (!event->spontaneous() && !m_open)
        FormShow();
}

void TKartForm::FormShow()
{
    m_open = true;
    TDM *dm = TDM::instance();
    attachReactions();

    db::Dataset &kart = dm->KartTB;
    // KartTB is closed first so its select text can be replaced.
    kart.close();
    // Only the chosen card is read: the editor never holds the whole table for one card.
    kart.setSelectSql(KartKaynak == QLatin1String("ANA")
                          ? QStringLiteral("SELECT * FROM KART WHERE KART_ID=") + db::Statement::quoted(SeciliKartID)
                          : QStringLiteral("SELECT * FROM KART"));
    if (Result<void> opened = kart.open(); !opened)
        ui::MessageBox::showError(opened.error(), this);
    // Reopening GrupTB keeps the drop-down current. The bar then takes its button states from
    // KartTB.
    reopenGroups();
    m_bar->applyState();
}

void TKartForm::reopenGroups()
{
    db::Dataset &grup = TDM::instance()->GrupTB;
    grup.close();
    grup.setSelectSql(QStringLiteral("SELECT * FROM GRUP"));
    if (Result<void> opened = grup.open(); !opened)
        ui::MessageBox::showError(opened.error(), this);
}

// Detaching first keeps repeated calls from connecting afterInsert twice.
void TKartForm::attachReactions()
{
    detachReactions();
    db::Dataset *kart = &TDM::instance()->KartTB;
    m_bar->attach(kart);
    m_insertReaction = connect(kart, &db::Dataset::afterInsert, this, &TKartForm::KartTBAfterInsert);
}

void TKartForm::detachReactions()
{
    m_bar->detach();
    disconnect(m_insertReaction);
    m_insertReaction = {};
}

// Runs after each append on KartTB while the reactions are attached. A new card gets today's date
// at midnight and "S" (Şahıs) as defaults, and the results of both setField calls are ignored.
void TKartForm::KartTBAfterInsert()
{
    db::Dataset &kart = TDM::instance()->KartTB;
    (void)kart.setField(QStringLiteral("KAYIT_TARIHI"), QDateTime(Clock::today(), QTime(0, 0)));
    (void)kart.setField(QStringLiteral("FIRMA_SAHIS"), QStringLiteral("S"));
}

void TKartForm::commandTriggered(Command command)
{
    switch (command) {
    case Command::New:
        YeniClick();
        break;
    case Command::Save:
        KaydetClick();
        break;
    case Command::Delete:
        SilClick();
        break;
    case Command::Edit:
        DuzeltClick();
        break;
    case Command::Refresh:
        YenileClick();
        break;
    case Command::Cancel:
        VazgecClick();
        break;
    case Command::Close:
        close();
        break;
    }
}

// The append puts KartTB into Insert, and the afterInsert reaction fills the defaults. If the
// append fails, the error is shown and focus is left alone.
void TKartForm::YeniClick()
{
    if (Result<void> r = TDM::instance()->KartTB.append(); !r) {
        ui::MessageBox::showError(r.error(), this);
        return;
    }
    textBox(QStringLiteral("ADI"))->setFocus(Qt::OtherFocusReason);
}

void TKartForm::KaydetClick()
{
    // A value a box still shows but the row refused (too long, not a date) is offered again:
    // nothing is stored while the screen says something else.
    if (!ui::FieldLink::handAll(this))
        return;
    // The check reads the boxes' text, not the fields. For example, Adı blank, Soyadı only spaces
    // and Ünvanı "Dr." counts as named. If all three are blank or whitespace-only, the save stops
    // with nameMissingText.
    const bool named = !text::Trim::blanksAndControls(textBox(QStringLiteral("ADI"))->text()).isEmpty()
                       || !text::Trim::blanksAndControls(textBox(QStringLiteral("SOYADI"))->text()).isEmpty()
                       || !text::Trim::blanksAndControls(textBox(QStringLiteral("UNVANI"))->text()).isEmpty();
    if (!named) {
        ui::MessageBox::information(nameMissingText(), this);
        return;
    }
    // A refused store keeps the card in editing with what was typed.
    if (Result<void> posted = TDM::instance()->KartTB.post(); !posted)
        ui::MessageBox::showError(posted.error(), this);
}

// A no to SilSor removes nothing, and a failed removal is only reported.
void TKartForm::SilClick()
{
    TDM *dm = TDM::instance();
    if (!dm->SilSor.confirmed(this))
        return;
    if (Result<void> removed = dm->KartTB.remove(); !removed)
        ui::MessageBox::showError(removed.error(), this);
}

void TKartForm::DuzeltClick()
{
    // An open but empty KartTB starts a new card. A closed one goes to edit(), and its error is
    // shown.
    db::Dataset &kart = TDM::instance()->KartTB;
    // With no card at all there is nothing to change: a new one is begun instead.
    Result<void> started = kart.isOpen() && kart.rowCount() == 0 ? kart.append() : kart.edit();
    if (!started)
        ui::MessageBox::showError(started.error(), this);
}

// A failed refresh is reported, and the dataset is left as refresh leaves it.
void TKartForm::YenileClick()
{
    if (Result<void> r = TDM::instance()->KartTB.refresh(); !r)
        ui::MessageBox::showError(r.error(), this);
}

// A no to VazgecSor keeps the typed values and the card stays in editing.
void TKartForm::VazgecClick()
{
    TDM *dm = TDM::instance();
    if (dm->VazgecSor.confirmed(this))
        dm->KartTB.cancel();
}

void TKartForm::GruplarClick()
{
    {
        // The block destroys the groups window, which has already closed GrupTB, before GrupTB is
        // reopened.
        TGrupForm groups(this);
        groups.exec();
    }
    // The groups window closes GrupTB on leaving; the drop-down shows the groups as they now are.
    reopenGroups();
}

// Shows the picture box's current image in its own modal window.
void TKartForm::GercekBoyutClick()
{
    TResimForm picture(this);
    picture.setPicture(m_picture->image());
    picture.exec();
}

// The remarks window is bound to the same KartTB, so typing there puts this card into editing.
void TKartForm::IstihbaratClick()
{
    TIstihbaratForm remarks(this);
    remarks.exec();
}

// While a card is in Insert or Edit, KayitTamamla runs and done returns without closing. Only a
// stop request lets the dialog close with the card pending.
void TKartForm::done(int result)
{
    // Told to stop: the typed values are dropped with the dataset, without a question.
    if (isEditing() && !StopRequest::isRequested()) {
        TDM::instance()->KayitTamamla.execute(this);
        return;
    }
    // m_open makes the teardown run once per show. GrupTB is closed here as well, as the groups
    // window does on leaving.
    if (m_open) {
        m_open = false;
        detachReactions();
        TDM *dm = TDM::instance();
        dm->KartTB.close();
        dm->GrupTB.close();
    }
    QDialog::done(result);
}

} // namespace lorvan::app
