/*
 * Builds and runs the main window: a menu bar, a strip of two banner players, and a stacked widget
 * holding the card, agenda and notes pages, each topped by a command bar of icon buttons. Menu
 * items and buttons share the same handler methods, so a command behaves the same from either
 * place. On the first show, FormShow restores the two grid layouts. Only when the database is open
 * does it reopen the agenda and notes datasets, list the cards and start the one-second tray and
 * banner timers. Closing asks first unless a stop was requested, then saves the layouts and closes
 * three datasets.
 */
#include "app/main/TAnaForm.h"

#include "app/agenda/AgendaPage.h"
#include "app/cards/CardTransfer.h"
#include "app/cards/NotesPage.h"
#include "app/cards/TGrupForm.h"
#include "app/cards/TKartForm.h"
#include "app/cards/TMukerrerForm.h"
#include "app/data/TDM.h"
#include "app/extras/BannerLoader.h"
#include "app/extras/BannerPlayer.h"
#include "app/extras/TKayitForm.h"
#include "app/extras/TLorvanHkForm.h"
#include "app/extras/TVelmorHK.h"
#include "app/extras/TYorumForm.h"
#include "app/labels/TEtiketForm.h"
#include "app/main/CardPage.h"
#include "app/main/TTerminalForm.h"
#include "app/reports/CardReportCommands.h"
#include "app/reports/TGrupLisForm.h"
#include "app/reports/TRehberForm.h"
#include "app/tray/TTrayAyarForm.h"
#include "core/StopRequest.h"
#include "core/agenda/SchedulerTexts.h"
#include "core/settings/IniFile.h"
#include "core/settings/InternetSettings.h"
#include "core/settings/ProgramFolder.h"
#include "db/DatasetTableModel.h"
#include "platform/UrlOpener.h"
#include "ui/GridSortProxy.h"
#include "ui/MessageBox.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lorvan::app {

namespace {

// Lays out a fixed 64-pixel-high panel holding the given left widgets, then the buttons, then a
// stretch, so everything packs against the left edge. The frame has no parent; the page layout
// that adds it takes ownership.
QWidget *commandBar(const QList<QWidget *> &left, const QList<QPushButton *> &buttons)
{
    auto *bar = new QFrame;
    bar->setProperty("lorvanPanel", true);
    bar->setFixedHeight(64);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    for (QWidget *w : left)
        layout->addWidget(w);
    for (QPushButton *b : buttons)
        layout->addWidget(b);
    layout->addStretch(1);
    return bar;
}

} // namespace

// m_dm falls back to TDM::instance() when no data module is passed. Every handler below uses m_dm
// without a null check, so one of the two must exist. The timers and the TVelmorHK object are
// parented to the window and go with it.
TAnaForm::TAnaForm(TDM *dm, QWidget *parent)
    : QMainWindow(parent),
      m_dm(dm ? dm : TDM::instance()),
      m_trayTimer(new QTimer(this)),
      m_bannerTimer(new QTimer(this)),
      m_velmorHK(new TVelmorHK(this))
{
    setObjectName(QStringLiteral("AnaForm"));
    setWindowTitle(title());
    resize(1014, 730);

    m_trayTimer->setObjectName(QStringLiteral("TrayTimer"));
    // Both timers are single-shot and are started only from FormShow, which runs once, so each
    // fires at most once, one second after the first show.
    m_trayTimer->setSingleShot(true);
    m_trayTimer->setInterval(1000);
    connect(m_trayTimer, &QTimer::timeout, this, &TAnaForm::TrayTimerTimer);
    m_bannerTimer->setObjectName(QStringLiteral("BannerTimer"));
    m_bannerTimer->setSingleShot(true);
    m_bannerTimer->setInterval(1000);
    connect(m_bannerTimer, &QTimer::timeout, this, &TAnaForm::BannerTimerTimer);

    // The menus are built before the pages exist. This works because their lambdas read m_cardPage
    // and call cardTransfer() only when triggered, by which time the constructor has finished.
    buildMenus();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The banner strip: two areas of 470 × 60 side by side; the banners come from the maker's server.
    auto *banners = new QFrame;
    banners->setObjectName(QStringLiteral("ReklamSeridi"));
    banners->setFixedHeight(62);
    auto *bannerLayout = new QHBoxLayout(banners);
    bannerLayout->setContentsMargins(1, 1, 1, 1);
    // Slots 0 and 1 of m_banners are both filled here; BannerTimerTimer later hands the pair to
    // the loader in that order.
    for (int i = 0; i < 2; ++i) {
        m_banners[i] = new BannerPlayer;
        m_banners[i]->setObjectName(i == 0 ? QStringLiteral("Flash1") : QStringLiteral("Flash2"));
        bannerLayout->addWidget(m_banners[i]);
    }
    bannerLayout->addStretch(1);
    layout->addWidget(banners);

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("Sayfalar"));
    // currentPage and showPage compare widget pointers, not stack indexes. The add order therefore
    // only decides that the cards page, at index 0, shows first.
    m_cardsWidget = buildCardPage();
    m_agendaWidget = buildAgendaPage();
    m_notesWidget = buildNotesPage();
    m_pages->addWidget(m_cardsWidget);
    m_pages->addWidget(m_agendaWidget);
    m_pages->addWidget(m_notesWidget);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    // The placement helper is given the window and the "Ana Sayfa" section of Formlar.ini; no
    // pointer to it is kept here.
    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Ana Sayfa"), true);
}

TAnaForm::~TAnaForm() = default;

// Made on first use, with the data module and the card page. The connection keeps the "Son
// Aktarımı Geri Al" item's enabled state in step with CardTransfer::undoAvailable. m_undoImport is
// set by buildMenus in the constructor, so it exists before any call can reach here.
CardTransfer *TAnaForm::cardTransfer()
{
    if (!m_cardTransfer) {
        m_cardTransfer = new CardTransfer(m_dm, m_cardPage, this);
        connect(m_cardTransfer, &CardTransfer::undoAvailable, m_undoImport, &QAction::setEnabled);
    }
    return m_cardTransfer;
}

void TAnaForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("AnaMenu"));

    QMenu *kartlar = bar->addMenu(QStringLiteral("Kartlar"));
    kartlar->setObjectName(QStringLiteral("KartlarMenu"));
    QAction *kisiKartlari = kartlar->addAction(QStringLiteral("Kişi Kartları"));
    kisiKartlari->setObjectName(QStringLiteral("KisiKartlariItem"));
    connect(kisiKartlari, &QAction::triggered, this, &TAnaForm::KisiKartiClick);
    QAction *gruplar = kartlar->addAction(QStringLiteral("Grup Tanımları"));
    gruplar->setObjectName(QStringLiteral("GrupTanimlariItem"));
    connect(gruplar, &QAction::triggered, this, &TAnaForm::GruplarClick);
    kartlar->addSeparator();
    // Each transfer item calls a CardTransfer member through a pointer-to-member at trigger time,
    // so the transfer object is only created once a transfer command is first used. The action is
    // returned so the undo item can be kept.
    auto addTransfer = [this, kartlar](const QString &text, const QString &name, void (CardTransfer::*command)()) {
        QAction *action = kartlar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, command] { (cardTransfer()->*command)(); });
        return action;
    };
    addTransfer(QStringLiteral("vCard Dosyasından Al..."), QStringLiteral("VCardAlItem"), &CardTransfer::importVCard);
    addTransfer(QStringLiteral("CSV Dosyasından Al..."), QStringLiteral("CsvAlItem"), &CardTransfer::importCsv);
    addTransfer(QStringLiteral("Listedeki Kartları vCard Olarak Ver..."), QStringLiteral("VCardVerItem"),
                &CardTransfer::exportShownVCard);
    addTransfer(QStringLiteral("Bu Kartı vCard Olarak Ver..."), QStringLiteral("KartVCardVerItem"),
                &CardTransfer::exportCurrentVCard);
    addTransfer(QStringLiteral("Listedeki Kartları CSV Olarak Ver..."), QStringLiteral("CsvVerItem"),
                &CardTransfer::exportShownCsv);
    QAction *undo = addTransfer(QStringLiteral("Son Aktarımı Geri Al"), QStringLiteral("AktarimGeriAlItem"),
                                &CardTransfer::undoLastImport);
    // Starts disabled; only an undoAvailable(true) from the transfer object turns it on.
    undo->setEnabled(false);
    m_undoImport = undo;
    kartlar->addSeparator();
    QAction *duplicates = kartlar->addAction(QStringLiteral("Mükerrer Kartlar..."));
    duplicates->setObjectName(QStringLiteral("MukerrerKartlarItem"));
    // The duplicates dialog is built on the stack for each trigger. When search() returns false
    // the dialog is never shown. After a merge, the card list is reloaded on the same card.
    connect(duplicates, &QAction::triggered, this, [this] {
        TMukerrerForm form(m_dm, this);
        connect(&form, &TMukerrerForm::merged, m_cardPage, &CardPage::reloadKeepingCard);
        if (form.search())
            form.exec();
    });

    QMenu *raporlar = bar->addMenu(QStringLiteral("Raporlar"));
    raporlar->setObjectName(QStringLiteral("RaporlarMenu"));
    QAction *etiket = raporlar->addAction(QStringLiteral("Etiket Basımı"));
    etiket->setObjectName(QStringLiteral("EtiketBasimiItem"));
    connect(etiket, &QAction::triggered, this, &TAnaForm::EtiketClick);
    raporlar->addSeparator();
    QAction *bilgiFormuItem = raporlar->addAction(QStringLiteral("Bilgi Formu"));
    bilgiFormuItem->setObjectName(QStringLiteral("BilgiFormuItem"));
    connect(bilgiFormuItem, &QAction::triggered, this, [this] { CardReportCommands::bilgiFormu(this); });
    QAction *tekSatirliItem = raporlar->addAction(QStringLiteral("Tek Satırlı"));
    tekSatirliItem->setObjectName(QStringLiteral("TekSatirliItem"));
    connect(tekSatirliItem, &QAction::triggered, this, [this] { CardReportCommands::tekSatirli(this); });
    QAction *grupListesiItem = raporlar->addAction(QStringLiteral("Grup Listesi"));
    grupListesiItem->setObjectName(QStringLiteral("GrupListesiItem"));
    connect(grupListesiItem, &QAction::triggered, this, [this] {
        TGrupLisForm form(this);
        form.exec();
    });
    raporlar->addSeparator();
    QAction *rehberBasimiItem = raporlar->addAction(QStringLiteral("Rehber Basımı"));
    rehberBasimiItem->setObjectName(QStringLiteral("RehberBasimiItem"));
    connect(rehberBasimiItem, &QAction::triggered, this, [this] {
        TRehberForm form(this);
        form.exec();
    });

    QMenu *ayarlar = bar->addMenu(QStringLiteral("Ayarlar"));
    ayarlar->setObjectName(QStringLiteral("AyarlarMenu"));
    QAction *trayAyarlari = ayarlar->addAction(QStringLiteral("Lorvan Tray Ayarları"));
    trayAyarlari->setObjectName(QStringLiteral("TrayAyarlariItem"));
    connect(trayAyarlari, &QAction::triggered, this, &TAnaForm::dxBarButton10Click);
    QAction *terminal = ayarlar->addAction(QStringLiteral("Terminal Ayarları"));
    terminal->setObjectName(QStringLiteral("TerminalAyarlariItem"));
    connect(terminal, &QAction::triggered, this, &TAnaForm::TerminalAyarlariClick);

    QMenu *yardim = bar->addMenu(QStringLiteral("Yardım"));
    yardim->setObjectName(QStringLiteral("YardimMenu"));
    // Unlike addTransfer, this connects straight to a TAnaForm handler and returns nothing.
    auto addItem = [this, yardim](const QString &caption, const QString &objectName, void (TAnaForm::*handler)()) {
        QAction *a = yardim->addAction(caption);
        a->setObjectName(objectName);
        connect(a, &QAction::triggered, this, handler);
    };
    addItem(QStringLiteral("Velmor Hakkında"), QStringLiteral("VelmorHakkindaItem"), &TAnaForm::suiButton7Click);
    addItem(QStringLiteral("Velmor Web Sitesi"), QStringLiteral("VelmorWebItem"), &TAnaForm::dxBarButton8Click);
    addItem(QStringLiteral("Hakkında"), QStringLiteral("HakkindaItem"), &TAnaForm::suiButton9Click);
    yardim->addSeparator();
    addItem(QStringLiteral("Yorumlarınızı Bize İletin"), QStringLiteral("YorumlarItem"), &TAnaForm::YorumlarClick);
    addItem(QStringLiteral("Ücretsiz Kayıt olun"), QStringLiteral("KayitItem"), &TAnaForm::KayitClick);

    QMenu *cikis = bar->addMenu(QStringLiteral("Çıkış"));
    cikis->setObjectName(QStringLiteral("CikisMenu"));
    QAction *kapat = cikis->addAction(QStringLiteral("Kapat"));
    kapat->setObjectName(QStringLiteral("KapatItem"));
    // close() goes through closeEvent, so this item asks the same exit question as the window's
    // own close button.
    connect(kapat, &QAction::triggered, this, &QWidget::close);
}

// Builds a 65 × 57 button with a 24-pixel standard icon above a caption. The int is cast to
// QStyle::StandardPixmap, so callers pass QStyle::SP_* values. With no focus policy, a click
// leaves keyboard focus where it was, for example in the card grid.
QPushButton *TAnaForm::commandButton(const QString &caption, const QString &objectName, int standardIcon)
{
    auto *b = new QPushButton;
    b->setObjectName(objectName);
    b->setFixedSize(65, 57);
    b->setFocusPolicy(Qt::NoFocus);
    // Icon above the caption: the caption sits in a label under the button's icon.
    auto *v = new QVBoxLayout(b);
    v->setContentsMargins(2, 3, 2, 2);
    v->setSpacing(1);
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::StandardPixmap(standardIcon)).pixmap(24, 24));
    icon->setAlignment(Qt::AlignCenter);
    // Both labels let the mouse through, so a click anywhere on the button reaches the QPushButton
    // and emits clicked.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *text = new QLabel(caption);
    QFont small = text->font();
    small.setPointSizeF(small.pointSizeF() * 0.85); // "Yorumlarınız" fits the 65-pixel button
    text->setFont(small);
    text->setAlignment(Qt::AlignCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->addWidget(icon);
    v->addWidget(text);
    // The button itself has no text, so the caption is kept as its accessible name and as a
    // "caption" property for anything that needs to find it.
    b->setAccessibleName(caption);
    b->setProperty("caption", caption);
    return b;
}

QWidget *TAnaForm::buildCardPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("KartSayfasi"));
    auto *kisiKarti =
        commandButton(QStringLiteral("Kişi Kartı"), QStringLiteral("KisiKartiBtn"), QStyle::SP_FileDialogContentsView);
    auto *gruplar = commandButton(QStringLiteral("Gruplar"), QStringLiteral("GruplarBtn"), QStyle::SP_DirIcon);
    auto *etiket = commandButton(QStringLiteral("Etiket"), QStringLiteral("EtiketBtn"), QStyle::SP_FileIcon);
    auto *yorum =
        commandButton(QStringLiteral("Yorumlarınız"), QStringLiteral("YorumBtn"), QStyle::SP_MessageBoxInformation);
    auto *hakkinda =
        commandButton(QStringLiteral("Hakkında"), QStringLiteral("HakkindaBtn"), QStyle::SP_MessageBoxQuestion);
    auto *velmor = commandButton(QStringLiteral("Velmor"), QStringLiteral("VelmorBtn"), QStyle::SP_ComputerIcon);
    auto *notlar =
        commandButton(QStringLiteral("Notlar"), QStringLiteral("NotlarBtn"), QStyle::SP_FileDialogDetailedView);
    auto *ajanda = commandButton(QStringLiteral("Ajanda"), QStringLiteral("AjandaBtn"), QStyle::SP_FileDialogListView);
    auto *kapat = commandButton(QStringLiteral("Kapat"), QStringLiteral("KapatBtn"), QStyle::SP_DialogCloseButton);
    // These buttons share their handlers with the menu items of the same commands, so a change to
    // a handler covers both.
    connect(kisiKarti, &QPushButton::clicked, this, &TAnaForm::KisiKartiClick);
    connect(gruplar, &QPushButton::clicked, this, &TAnaForm::GruplarClick);
    connect(etiket, &QPushButton::clicked, this, &TAnaForm::EtiketClick);
    connect(yorum, &QPushButton::clicked, this, &TAnaForm::YorumlarClick);
    connect(hakkinda, &QPushButton::clicked, this, &TAnaForm::suiButton9Click);
    connect(velmor, &QPushButton::clicked, this, &TAnaForm::suiButton7Click);
    connect(notlar, &QPushButton::clicked, this, [this] { showPage(Page::Notes); });
    connect(ajanda, &QPushButton::clicked, this, [this] { showPage(Page::Agenda); });
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);

    m_cardPage = new CardPage(m_dm, page);
    // A double-click edit request from the list opens the same editor as the "Kişi Kartı" button.
    connect(m_cardPage, &CardPage::cardEditRequested, this, &TAnaForm::KisiKartiClick);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(commandBar({}, {kisiKarti, gruplar, etiket, yorum, hakkinda, velmor, notlar, ajanda, kapat}));
    layout->addWidget(m_cardPage, 1);
    return page;
}

QWidget *TAnaForm::buildAgendaPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AjandaSayfasi"));
    auto *hint = new QLabel(QStringLiteral("Olay eklemek için Sağ fare tıklayınız.."));
    hint->setObjectName(QStringLiteral("AjandaIpucu"));
    auto *excel =
        commandButton(QStringLiteral("Excel'e->"), QStringLiteral("AjandaExcelBtn"), QStyle::SP_DialogSaveButton);
    auto *notlar =
        commandButton(QStringLiteral("Notlar"), QStringLiteral("AjandaNotlarBtn"), QStyle::SP_FileDialogDetailedView);
    auto *rehber =
        commandButton(QStringLiteral("Rehber"), QStringLiteral("AjandaRehberBtn"), QStyle::SP_FileDialogContentsView);
    auto *kapat =
        commandButton(QStringLiteral("Kapat"), QStringLiteral("AjandaKapatBtn"), QStyle::SP_DialogCloseButton);
    connect(notlar, &QPushButton::clicked, this, [this] { showPage(Page::Notes); });
    connect(rehber, &QPushButton::clicked, this, [this] { showPage(Page::Cards); });
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);

    m_agendaPage = new AgendaPage(m_dm, page);
    // Excel export goes straight to the agenda page; no TAnaForm handler sits in between.
    connect(excel, &QPushButton::clicked, m_agendaPage, &AgendaPage::exportToExcel);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(commandBar({hint}, {excel, notlar, rehber, kapat}));
    layout->addWidget(m_agendaPage, 1);
    return page;
}

QWidget *TAnaForm::buildNotesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("NotlarSayfasi"));
    auto *rehber =
        commandButton(QStringLiteral("Rehber"), QStringLiteral("NotlarRehberBtn"), QStyle::SP_FileDialogContentsView);
    auto *ajanda =
        commandButton(QStringLiteral("Ajanda"), QStringLiteral("NotlarAjandaBtn"), QStyle::SP_FileDialogListView);
    auto *kapat =
        commandButton(QStringLiteral("Kapat"), QStringLiteral("NotlarKapatBtn"), QStyle::SP_DialogCloseButton);
    connect(rehber, &QPushButton::clicked, this, [this] { showPage(Page::Cards); });
    connect(ajanda, &QPushButton::clicked, this, [this] { showPage(Page::Agenda); });
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);

    m_notesPage = new NotesPage(m_dm, page);
    // The grid is kept so that FormShow and saveLayouts can load and save its layout under
    // "NOTLAR".
    m_notesGrid = m_notesPage->grid();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(commandBar({}, {rehber, ajanda, kapat}));
    layout->addWidget(m_notesPage, 1);
    return page;
}

TAnaForm::Page TAnaForm::currentPage() const
{
    QWidget *w = m_pages->currentWidget();
    // Any widget other than the agenda or notes page, including none, counts as Cards.
    return w == m_agendaWidget ? Page::Agenda : w == m_notesWidget ? Page::Notes : Page::Cards;
}

void TAnaForm::showPage(Page page)
{
    // Any value other than Agenda or Notes shows the cards page.
    m_pages->setCurrentWidget(page == Page::Agenda  ? m_agendaWidget
                              : page == Page::Notes ? m_notesWidget
                                                    : m_cardsWidget);
}

// On the agenda page, the first click of "Kişi Kartı" or "Gruplar" only brings back the card page,
// and a second click opens the window. On any other page this returns false and changes nothing.
bool TAnaForm::switchFromAgenda()
{
    if (currentPage() != Page::Agenda)
        return false;
    showPage(Page::Cards);
    return true;
}

void TAnaForm::KisiKartiClick()
{
    if (switchFromAgenda())
        return;
    // The current card's id goes into SeciliKartID. KartKaynak becomes "ANA" only when there is a
    // current card and an empty string otherwise.
    const QString current = m_cardPage->currentKartId();
    KartKaynak = current.isEmpty() ? QString() : QStringLiteral("ANA");
    SeciliKartID = current;
    {
        TKartForm form(this);
        form.exec();
    }
    // The editor works on its own dataset: the list is read again with its filter, on the same card.
    m_cardPage->reloadKeepingCard();
}

void TAnaForm::EtiketClick()
{
    TEtiketForm form(m_dm, this);
    form.exec();
}

void TAnaForm::GruplarClick()
{
    if (switchFromAgenda())
        return;
    TGrupForm form(this);
    form.exec();
}

void TAnaForm::TerminalAyarlariClick()
{
    TTerminalForm form(this);
    form.exec();
}

// Qt sends a show event on every show, for example after a minimise. m_shownOnce limits FormShow
// to the first one.
void TAnaForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TAnaForm::FormShow()
{
    // The scheduler's Turkish texts first, before any of its windows can open.
    agenda::SchedulerTexts::install();
    showPage(Page::Cards);
    // Both layouts are loaded before the database check below, so the grids get their saved
    // columns even after a failed start.
    m_dm->GYukle(m_cardPage->grid()->view(), QStringLiteral("ANA"));
    // A layout file may say anything; the name and the title stay in sight.
    m_cardPage->grid()->showFixedColumns();
    m_dm->GYukle(m_notesGrid->view(), QStringLiteral("NOTLAR"));
    // After a failed start nothing touches the database.
    if (!m_dm->VMDB.isOpen())
        return;

    // Each dataset is closed, given its full-table query and reopened. A failure only shows its
    // error: the loop goes on, and the card list and agenda below still open.
    for (auto [dataset, sql] : {std::pair{&m_dm->AjandaTB, QStringLiteral("SELECT * FROM AJANDA")},
                                std::pair{&m_dm->NotlarTB, QStringLiteral("SELECT * FROM NOTLAR")}}) {
        dataset->close();
        dataset->setSelectSql(sql);
        if (auto opened = dataset->open(); !opened)
            ui::MessageBox::showError(opened.error(), this);
    }
    // The card list is filled after the two datasets, and the agenda page opens last, once
    // AjandaTB has been reopened above.
    m_cardPage->TumuClick();
    m_agendaPage->openAgenda();

    // The load result is ignored. With no file or no key, the default "0" applies and the tray
    // question is scheduled. Any other stored value skips it.
    settings::IniFile formlar;
    (void)formlar.load(settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")));
    if (formlar.value(QStringLiteral("TrayAyar"), QStringLiteral("cxRadioButton1_Tag"), QStringLiteral("0"))
        == QStringLiteral("0"))
        m_trayTimer->start();
    // The banner timer starts on every successful start. Neither timer starts when the database is
    // closed, because of the return above.
    m_bannerTimer->start();
}

void TAnaForm::TrayTimerTimer()
{
    // The timer is stopped here even though it is single-shot, which leaves it inactive whichever
    // way this method is reached.
    m_trayTimer->stop();
    // The question text is set on the shared SoruSor dialog each time before asking; only a
    // confirmed answer opens the tray settings window.
    m_dm->SoruSor.setText(trayQuestion());
    if (m_dm->SoruSor.confirmed(this))
        dxBarButton10Click();
}

void TAnaForm::dxBarButton10Click()
{
    TTrayAyarForm form(this);
    form.exec();
}

void TAnaForm::BannerTimerTimer()
{
    m_bannerTimer->stop();
    // The loader is created on the first firing and reused afterwards. Since the timer is started
    // only once, start() normally runs once.
    if (!m_bannerLoader)
        m_bannerLoader = new BannerLoader(m_banners[0], m_banners[1], this);
    m_bannerLoader->start();
}

void TAnaForm::suiButton7Click() { m_velmorHK->Goster(this); }

void TAnaForm::dxBarButton8Click()
{
    // A browser that does not start is not worth a message.
    (void)platform::UrlOpener::current().open(
        settings::InternetSettings::read(settings::InternetSettings::defaultPath()).webSite);
}

void TAnaForm::suiButton9Click()
{
    TLorvanHkForm form(this);
    form.exec();
}

void TAnaForm::YorumlarClick()
{
    TYorumForm form(this);
    form.exec();
}

void TAnaForm::KayitClick()
{
    TKayitForm form(this);
    form.exec();
}

// Any answer other than Yes, including closing the box, counts as No and keeps the program
// running.
bool TAnaForm::CikisSor()
{
    const ui::MessageBox::Request request{QStringLiteral(".:: ? ::."), exitQuestion(), ui::MessageBox::Icon::Question,
                                          ui::MessageBox::Buttons::YesNo};
    return ui::MessageBox::show(request, this) == ui::MessageBox::Answer::Yes;
}

void TAnaForm::saveLayouts()
{
    // A layout that cannot be written is not worth keeping the user from leaving.
    (void)m_dm->GKaydet(m_cardPage->grid()->view(), QStringLiteral("ANA"));
    (void)m_dm->GKaydet(m_notesGrid->view(), QStringLiteral("NOTLAR"));
}

// Ignoring the event keeps the window open. On accept, the layouts are saved while the grids still
// show their columns, and only then are the datasets closed.
void TAnaForm::closeEvent(QCloseEvent *event)
{
    // Told to stop (the session ends, a service manager): no question that nobody will answer,
    // but the layouts are kept as on a normal exit.
    if (!StopRequest::isRequested() && !CikisSor()) {
        event->ignore();
        return;
    }
    saveLayouts();
    m_dm->AjandaTB.close();
    m_dm->NotlarTB.close();
    m_dm->KartQR.close();
    event->accept();
}

} // namespace lorvan::app
