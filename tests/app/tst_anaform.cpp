// The main window against a real database: its title and menus, what its first showing does (and does
// not do after a failed start), the tray settings question, page switching, and closing through the
// exit question with the grid layouts kept for the next start.

#include "AppFixture.h"
#include "CardFixture.h"

#include "app/cards/TKartForm.h"
#include "app/data/TDM.h"
#include "app/extras/BannerPlayer.h"
#include "app/main/CardPage.h"
#include "app/main/LetterPanel.h"
#include "app/main/TAnaForm.h"
#include "app/main/TTerminalForm.h"
#include "app/tray/TTrayAyarForm.h"
#include "core/settings/IniFile.h"
#include "db/Statement.h"
#include "platform/UrlOpener.h"
#include "ui/DataTextBox.h"
#include "ui/ReadOnlyGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

// No window is kept as a member: each test makes its own, through showWindow or as a local, and it
// is destroyed when the test returns. initTestCase builds one template database once, and init
// copies it for every test.
class TestAnaForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleAndMenus();
    void firstShowOpensTheData();
    void failedStartDoesNoDatabaseWork();
    void trayQuestion_data();
    void trayQuestion();
    void pages();
    void terminalSettingsOpenModally();
    void firmWithOnlyATitleIsListedUnderItsLetter();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void bannersComeASecondAfterShowing();
    void webSiteOpensInTheBrowser();
    void closing_data();
    void closing();
    void layoutsComeBackAtTheNextStart();
    void damagedLayoutFiles_data();
    void damagedLayoutFiles();

private:
    // Every ini file lives in the IniFile folder of the current test's program folder, so these
    // files start over with every init.
    QString iniPath(const QString &name) const { return m_fx->folder.filePath(u"IniFile/"_qs + name); }
    void setTrayKey(const QString &value);
    std::unique_ptr<TAnaForm> showWindow();

    QString templatePath() const { return m_template.filePath(u"sablon.fdb"_qs); }

    // Holds the template database for the whole run. Every test starts from a copy of it, so cards
    // stored by one test never reach the next.
    QTemporaryDir m_template;
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
};

void TestAnaForm::initTestCase()
{
    // Each test gets its own program folder with its ini files and a copy of one database with the
    // sample cards (copied while no one has it open).
    test::useBuildFirebird();
    QVERIFY(m_template.isValid());
    QVERIFY(!test::createTestDatabase(templatePath()).isEmpty());
    db::Connection c;
    db::ConnectionParams p;
    p.database = templatePath();
    QVERIFY(c.open(p).ok());
    db::Transaction t(&c);
    QVERIFY(test::insertCards(&t, test::sampleCards()));
}

void TestAnaForm::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    // Copying rather than reusing the template keeps changes, such as the card stored in
    // firmWithOnlyATitleIsListedUnderItsLetter, inside one test.
    QVERIFY(QFile::copy(templatePath(), m_fx->folder.databasePath()));
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    setTrayKey(u"1"_qs); // no tray question unless a test asks for it
}

void TestAnaForm::cleanup()
{
    // The data module goes before the fixture, which owns the folder holding the database file the
    // module has open.
    m_dm.reset();
    m_fx.reset();
}

void TestAnaForm::setTrayKey(const QString &value)
{
    // Loading first keeps every other section of Formlar.ini. The result is ignored because the
    // file may be missing, as trayQuestion arranges.
    settings::IniFile ini;
    (void)ini.load(iniPath(u"Formlar.ini"_qs));
    // A null value removes the key, while an empty but non-null value such as u""_qs writes the
    // key with no text. trayQuestion's "key missing" and "empty" rows depend on this difference.
    if (value.isNull())
        ini.remove(u"TrayAyar"_qs, u"cxRadioButton1_Tag"_qs);
    else
        ini.setValue(u"TrayAyar"_qs, u"cxRadioButton1_Tag"_qs, value);
    // setPath makes save write to Formlar.ini whether or not the load above found a file.
    ini.setPath(iniPath(u"Formlar.ini"_qs));
    QVERIFY(ini.save().ok());
}

std::unique_ptr<TAnaForm> TestAnaForm::showWindow()
{
    auto w = std::make_unique<TAnaForm>(m_dm.get());
    w->show();
    // qFail only records the failure; the caller still gets the window and goes on.
    if (!QTest::qWaitForWindowExposed(w.get()))
        QTest::qFail("the main window was not shown", __FILE__, __LINE__);
    return w;
}

// The window is constructed but never shown, so this checks what construction alone sets up,
// before any first-showing work.
void TestAnaForm::titleAndMenus()
{
    TAnaForm w(m_dm.get());
    QCOMPARE(w.windowTitle(), u"Velmor Lorvan  .:: Sürüm 2.0.0.0 ::."_qs);
    QStringList menus;
    QStringList offered;
    for (QAction *m : w.menuBar()->actions()) {
        QStringList items;
        for (QAction *a : m->menu()->actions()) {
            items << (a->isSeparator() ? u"-"_qs : a->text());
            // offered collects only enabled items that are not separators, so a disabled item
            // shows up as missing from it.
            if (!a->isSeparator() && a->isEnabled())
                offered << a->text();
        }
        // Each menu becomes one string "Title: item | item", with "-" for a separator, so the
        // comparison also checks the order of items and where the separators sit.
        menus << m->text() + u": "_qs + items.join(u" | "_qs);
    }
    QCOMPARE(
        menus,
        (QStringList{u"Kartlar: Kişi Kartları | Grup Tanımları | - | vCard Dosyasından Al... | CSV Dosyasından Al... | "
                     "Listedeki Kartları vCard Olarak Ver... | Bu Kartı vCard Olarak Ver... | "
                     "Listedeki Kartları CSV Olarak Ver... | Son Aktarımı Geri Al | - | Mükerrer Kartlar..."_qs,
                     u"Raporlar: Etiket Basımı | - | Bilgi Formu | Tek Satırlı | Grup Listesi | - | Rehber Basımı"_qs,
                     u"Ayarlar: Lorvan Tray Ayarları | Terminal Ayarları"_qs,
                     u"Yardım: Velmor Hakkında | Velmor Web Sitesi | Hakkında | - | Yorumlarınızı Bize İletin | "
                     "Ücretsiz Kayıt olun"_qs,
                     u"Çıkış: Kapat"_qs}));
    // "Son Aktarımı Geri Al" waits for an import of this run.
    QCOMPARE(offered, (QStringList{u"Kişi Kartları"_qs,
                                   u"Grup Tanımları"_qs,
                                   u"vCard Dosyasından Al..."_qs,
                                   u"CSV Dosyasından Al..."_qs,
                                   u"Listedeki Kartları vCard Olarak Ver..."_qs,
                                   u"Bu Kartı vCard Olarak Ver..."_qs,
                                   u"Listedeki Kartları CSV Olarak Ver..."_qs,
                                   u"Mükerrer Kartlar..."_qs,
                                   u"Etiket Basımı"_qs,
                                   u"Bilgi Formu"_qs,
                                   u"Tek Satırlı"_qs,
                                   u"Grup Listesi"_qs,
                                   u"Rehber Basımı"_qs,
                                   u"Lorvan Tray Ayarları"_qs,
                                   u"Terminal Ayarları"_qs,
                                   u"Velmor Hakkında"_qs,
                                   u"Velmor Web Sitesi"_qs,
                                   u"Hakkında"_qs,
                                   u"Yorumlarınızı Bize İletin"_qs,
                                   u"Ücretsiz Kayıt olun"_qs,
                                   u"Kapat"_qs}));

    QStringList cardBar;
    for (const char *name : {"KisiKartiBtn", "GruplarBtn", "EtiketBtn", "YorumBtn", "HakkindaBtn", "VelmorBtn",
                             "NotlarBtn", "AjandaBtn", "KapatBtn"}) {
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        // Every button of the bar has the same fixed size of 65 × 57.
        QCOMPARE(b->size(), QSize(65, 57));
        // A disabled button would add "(-)" to its caption; the expected list has none, so all
        // nine buttons are enabled.
        cardBar << b->property("caption").toString() + (b->isEnabled() ? QString() : u"(-)"_qs);
    }
    QCOMPARE(cardBar, (QStringList{u"Kişi Kartı"_qs, u"Gruplar"_qs, u"Etiket"_qs, u"Yorumlarınız"_qs, u"Hakkında"_qs,
                                   u"Velmor"_qs, u"Notlar"_qs, u"Ajanda"_qs, u"Kapat"_qs}));
    // The banner strip under the menu: two areas of 470 × 60, empty until the banner timer fires.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.banner(i)->size(), QSize(470, 60));
        QVERIFY(w.banner(i)->currentFile().isEmpty());
    }
    // The two banner areas are told apart by these object names.
    QCOMPARE(w.banner(0)->objectName(), u"Flash1"_qs);
    QCOMPARE(w.banner(1)->objectName(), u"Flash2"_qs);
}

// A shown window starts on the card page with every sample card loaded and "Tümü" highlighted in
// the letter panel. The agenda and notes tables are opened with plain full-table selects, and the
// banner timer is running.
void TestAnaForm::firstShowOpensTheData()
{
    auto w = showWindow();
    QCOMPARE(w->currentPage(), TAnaForm::Page::Cards);
    QVERIFY(m_dm->KartQR.isOpen());
    QCOMPARE(m_dm->KartQR.rowCount(), test::sampleCards().size());
    QCOMPARE(w->cardPage()->letterPanel()->highlighted(), u"Tümü"_qs);
    QCOMPARE(m_dm->AjandaTB.selectSql(), u"SELECT * FROM AJANDA"_qs);
    QVERIFY(m_dm->AjandaTB.isOpen());
    QCOMPARE(m_dm->NotlarTB.selectSql(), u"SELECT * FROM NOTLAR"_qs);
    QVERIFY(m_dm->NotlarTB.isOpen());
    QVERIFY(w->bannerTimer()->isActive());
    QVERIFY(!w->trayTimer()->isActive()); // the key says the tray was set up

    // Only the first showing does this.
    w->cardPage()->HarfClick(u"A"_qs);
    // Hiding and showing again must not repeat the first-showing work, which would put the
    // highlight back on "Tümü".
    w->hide();
    w->show();
    QCOMPARE(w->cardPage()->letterPanel()->highlighted(), u"A"_qs);
    // Queued so that a question asked while w is destroyed at the end of this test gets Yes; the
    // other tests end the same way.
    m_fx->answers = {Answer::Yes};
}

// A start over a closed connection must still restore the grid layout, yet open no table, start no
// timer and show no message.
void TestAnaForm::failedStartDoesNoDatabaseWork()
{
    // A layout to restore: it is applied even when the start failed.
    {
        auto w = showWindow();
        // Hiding column 3 and closing with Yes saves the card grid's layout, which the closing
        // test shows is written to ANA.ini.
        w->cardPage()->grid()->setColumnShown(3, false);
        m_fx->answers = {Answer::Yes};
        QVERIFY(w->close());
    }
    // With the tray key removed, a normal start would ask the tray question, as trayQuestion's
    // "key missing" row shows. The inactive tray timer below therefore shows that the check was
    // skipped.
    setTrayKey(QString());
    m_fx->shown.clear();
    // Closing the data module's connection is what makes this start fail.
    m_dm->VMDB.close();
    auto w = showWindow();
    QVERIFY(!m_dm->KartQR.isOpen());
    QVERIFY(!m_dm->AjandaTB.isOpen());
    QVERIFY(!m_dm->NotlarTB.isOpen());
    QVERIFY(!w->trayTimer()->isActive());
    QVERIFY(!w->bannerTimer()->isActive());
    QVERIFY(w->cardPage()->grid()->view()->horizontalHeader()->isSectionHidden(3));
    QVERIFY(m_fx->shown.isEmpty());
    m_fx->answers = {Answer::Yes};
}

// The question is asked only when Formlar.ini is missing, when the key is missing, or when the key
// is exactly "0". The values "1", empty and "00" are not asked, so the check is on the exact text,
// not on the number.
void TestAnaForm::trayQuestion_data()
{
    QTest::addColumn<bool>("writeFile");
    QTest::addColumn<QString>("value"); // null: key missing
    QTest::addColumn<bool>("asked");
    // No file is written for this row, and the test removes any earlier one first.
    QTest::newRow("no Formlar.ini") << false << QString() << true;
    QTest::newRow("key missing") << true << QString() << true;
    QTest::newRow("\"0\"") << true << u"0"_qs << true;
    QTest::newRow("\"1\"") << true << u"1"_qs << false;
    QTest::newRow("empty") << true << u""_qs << false;
    QTest::newRow("\" 0\"") << true << u"00"_qs << false;
}

void TestAnaForm::trayQuestion()
{
    QFETCH(bool, writeFile);
    QFETCH(QString, value);
    QFETCH(bool, asked);
    // Init wrote the key "1", so the file is removed first in every row and written again only
    // when the row asks for it.
    QFile::remove(iniPath(u"Formlar.ini"_qs));
    if (writeFile)
        setTrayKey(value);
    // Yes answers the question, which opens the settings window that the watcher below closes.
    m_fx->answers = {Answer::Yes};
    // "Evet" opens the tray settings window, which is closed here with its close box; its autostart
    // entry goes to a folder of this test.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    bool settingsOpened = false;
    bool firstChoice = false;
    // The settings window opens modally while the test is waiting, so a repeating 50 ms timer is
    // used to find it and close it.
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (auto *form = qobject_cast<TTrayAyarForm *>(QApplication::activeModalWidget())) {
            settingsOpened = true;
            // Records whether the first radio button was already chosen when the window opened.
            firstChoice = form->cxRadioButton1->isChecked();
            form->close();
        }
    });
    watcher.start(50);
    auto w = showWindow();
    // The one-shot 1000 ms timer runs only when the question will be asked; its interval and
    // single-shot mode are checked in every row.
    QCOMPARE(w->trayTimer()->isActive(), asked);
    QCOMPARE(w->trayTimer()->interval(), 1000);
    QVERIFY(w->trayTimer()->isSingleShot());
    // Waiting 1300 ms outlasts the 1000 ms timer, and QTRY_COMPARE keeps waiting if the watcher
    // has not seen the window yet.
    QTest::qWait(1300);
    QTRY_COMPARE(settingsOpened, asked);
    // Restored once the settings window has been handled.
    qunsetenv("XDG_CONFIG_HOME");
    if (asked) {
        QVERIFY(firstChoice);
        // Closed with the close box: the question comes again at the next start.
        settings::IniFile formlar;
        QVERIFY(formlar.load(iniPath(u"Formlar.ini"_qs)).ok());
        QCOMPARE(formlar.value(u"TrayAyar"_qs, u"cxRadioButton1_Tag"_qs), u"0"_qs);
    }
    QCOMPARE(m_fx->shownTexts(),
             asked ? QStringList{u"Lorvan Tray ayarları yapılmamış. Şimdi yapmak istermisiniz ?"_qs} : QStringList());
    if (asked) {
        QCOMPARE(m_fx->shown.first().title, u".:: ? ::."_qs);
        QCOMPARE(m_fx->shown.first().buttons, ui::MessageBox::Buttons::YesNo);
    }
    // After the wait, neither timer is still running, whether or not the question was asked.
    QVERIFY(!w->trayTimer()->isActive());
    QVERIFY(!w->bannerTimer()->isActive());
    m_fx->answers = {Answer::Yes};
}

void TestAnaForm::pages()
{
    auto w = showWindow();
    // click fails the test when the named button is missing or not visible. Each step therefore
    // also checks that the button belongs to the page on view.
    auto click = [&](const char *name) {
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(b && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    click("NotlarBtn");
    QCOMPARE(w->currentPage(), TAnaForm::Page::Notes);
    // Called away from the agenda page, switchFromAgenda returns false and leaves the page as it
    // is.
    QVERIFY(!w->switchFromAgenda());
    QCOMPARE(w->currentPage(), TAnaForm::Page::Notes);
    click("NotlarAjandaBtn");
    QCOMPARE(w->currentPage(), TAnaForm::Page::Agenda);
    // "Gruplar" and "Kişi Kartı" on the agenda page only bring the card page back.
    QVERIFY(w->switchFromAgenda());
    QCOMPARE(w->currentPage(), TAnaForm::Page::Cards);
    // Each return to the agenda goes through the card bar's button before one of the agenda page's
    // own buttons is clicked.
    click("AjandaBtn");
    click("AjandaNotlarBtn");
    QCOMPARE(w->currentPage(), TAnaForm::Page::Notes);
    click("NotlarRehberBtn");
    QCOMPARE(w->currentPage(), TAnaForm::Page::Cards);
    click("AjandaBtn");
    click("AjandaRehberBtn");
    QCOMPARE(w->currentPage(), TAnaForm::Page::Cards);
    m_fx->answers = {Answer::Yes};
}

void TestAnaForm::terminalSettingsOpenModally()
{
    auto w = showWindow();
    QString seen;
    // The shot fires while trigger below is still inside the dialog's modal loop, so it can read
    // the title and close the window. seen stays a null string unless a TTerminalForm was the
    // active modal widget at that moment.
    QTimer::singleShot(200, this, [&] {
        if (auto *form = qobject_cast<TTerminalForm *>(QApplication::activeModalWidget())) {
            seen = form->windowTitle();
            form->close();
        }
    });
    w->findChild<QAction *>(u"TerminalAyarlariItem"_qs)->trigger();
    QVERIFY(!seen.isNull());
    // The main window stays visible after the dialog has closed.
    QVERIFY(w->isVisible());
    m_fx->answers = {Answer::Yes};
}

void TestAnaForm::firmWithOnlyATitleIsListedUnderItsLetter()
{
    // The sample cards came with keys of their own; new cards take theirs from the generator.
    db::Statement skip(&m_dm->VMTS, u"SELECT GEN_ID(GEN_KART_ID, 1000) FROM RDB$DATABASE"_qs);
    QVERIFY(skip.scalar().ok());
    auto w = showWindow();
    bool stored = false;
    // Runs inside the card form's modal loop, started by the click below. It starts a new card,
    // types only a title, marks the card as a firm and saves.
    QTimer::singleShot(300, this, [&] {
        auto *form = qobject_cast<TKartForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        form->YeniClick();
        QWidget *title = form->textBox(u"UNVANI"_qs);
        title->setFocus();
        QTest::keyClicks(title, u"Zirve Ltd."_qs);
        form->firmButton()->click();
        form->KaydetClick();
        // The save counts as done when the form has left editing mode.
        stored = !form->isEditing();
        if (!stored) {
            // Leave the editor whatever happened, so that the test reports instead of waiting.
            m_fx->answers = {Answer::Yes};
            form->VazgecClick();
        }
        form->close();
    });
    QTest::mouseClick(w->findChild<QPushButton *>(u"KisiKartiBtn"_qs), Qt::LeftButton);
    // When the card was not stored, the messages shown during the save are printed.
    QVERIFY2(stored, qPrintable(m_fx->shownTexts().join(u" | "_qs)));
    // Filtering by "Z" lists the cards under that letter, and the firm must appear there with its
    // title in the ADI_SOYADI column.
    w->cardPage()->HarfClick(u"Z"_qs);
    const int column = m_dm->KartQR.fieldIndex(u"ADI_SOYADI"_qs);
    QStringList names;
    for (int row = 0; row < m_dm->KartQR.rowCount(); ++row)
        names << m_dm->KartQR.value(row, column).toString();
    QVERIFY2(names.contains(u"Zirve Ltd."_qs), qPrintable(names.join(u", "_qs)));
    m_fx->answers = {Answer::Yes};
}

// Each row names a page, the objectName of a menu action or button, the class of the modal window
// expected to open, and the page shown afterwards. On the agenda page, "Grup Tanımları" and "Kişi
// Kartları" open nothing and return to the card page.
void TestAnaForm::commandsOpenTheirWindows_data()
{
    QTest::addColumn<TAnaForm::Page>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window"); // empty: none opens
    QTest::addColumn<TAnaForm::Page>("pageAfter");
    using P = TAnaForm::Page;
    QTest::newRow("Grup Tanımları on the agenda page") << P::Agenda << u"GrupTanimlariItem"_qs << QString() << P::Cards;
    QTest::newRow("Gruplar") << P::Cards << u"GruplarBtn"_qs << u"lorvan::app::TGrupForm"_qs << P::Cards;
    QTest::newRow("Kişi Kartları on the agenda page") << P::Agenda << u"KisiKartlariItem"_qs << QString() << P::Cards;
    QTest::newRow("Kişi Kartları on the notes page")
        << P::Notes << u"KisiKartlariItem"_qs << u"lorvan::app::TKartForm"_qs << P::Notes;
    QTest::newRow("Kişi Kartı") << P::Cards << u"KisiKartiBtn"_qs << u"lorvan::app::TKartForm"_qs << P::Cards;
    QTest::newRow("Etiket") << P::Cards << u"EtiketBtn"_qs << u"lorvan::app::TEtiketForm"_qs << P::Cards;
    QTest::newRow("Grup Listesi") << P::Cards << u"GrupListesiItem"_qs << u"lorvan::app::TGrupLisForm"_qs << P::Cards;
    QTest::newRow("Rehber Basımı") << P::Cards << u"RehberBasimiItem"_qs << u"lorvan::app::TRehberForm"_qs << P::Cards;
    QTest::newRow("Etiket Basımı on the agenda page")
        << P::Agenda << u"EtiketBasimiItem"_qs << u"lorvan::app::TEtiketForm"_qs << P::Agenda;
    QTest::newRow("Yorumlarınız") << P::Cards << u"YorumBtn"_qs << u"lorvan::app::TYorumForm"_qs << P::Cards;
    QTest::newRow("Yorumlarınızı Bize İletin")
        << P::Notes << u"YorumlarItem"_qs << u"lorvan::app::TYorumForm"_qs << P::Notes;
    QTest::newRow("Ücretsiz Kayıt olun") << P::Cards << u"KayitItem"_qs << u"lorvan::app::TKayitForm"_qs << P::Cards;
    QTest::newRow("Hakkında button") << P::Cards << u"HakkindaBtn"_qs << u"lorvan::app::TLorvanHkForm"_qs << P::Cards;
    QTest::newRow("Hakkında item") << P::Agenda << u"HakkindaItem"_qs << u"lorvan::app::TLorvanHkForm"_qs << P::Agenda;
    QTest::newRow("Velmor button") << P::Cards << u"VelmorBtn"_qs << u"lorvan::app::THkForm"_qs << P::Cards;
    QTest::newRow("Velmor Hakkında") << P::Cards << u"VelmorHakkindaItem"_qs << u"lorvan::app::THkForm"_qs << P::Cards;
}

void TestAnaForm::commandsOpenTheirWindows()
{
    QFETCH(TAnaForm::Page, page);
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(TAnaForm::Page, pageAfter);
    auto w = showWindow();
    w->showPage(page);
    QString opened;
    QTimer::singleShot(300, this, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    // Actions are looked up first; a name with no action is taken to be a push button.
    if (auto *action = w->findChild<QAction *>(command))
        action->trigger();
    else
        QTest::mouseClick(w->findChild<QPushButton *>(command), Qt::LeftButton);
    // The wait outlasts the 300 ms shot, so even when no window opens the shot runs and leaves
    // opened empty.
    QTest::qWait(400);
    QCOMPARE(opened, window);
    QCOMPARE(w->currentPage(), pageAfter);
    if (window == u"lorvan::app::TKartForm"_qs) {
        // A card form opened from here is given the source "ANA" and the id of the card that is
        // current on the card page.
        QCOMPARE(KartKaynak, u"ANA"_qs);
        QCOMPARE(SeciliKartID, w->cardPage()->currentKartId());
    }
    m_fx->answers = {Answer::Yes};
}

void TestAnaForm::bannersComeASecondAfterShowing()
{
    // No web server answers: both areas get the shipped banner, and nothing is said.
    QTcpServer closed;
    // Listening and then closing again yields a local port where nothing answers, so the banner
    // request is refused.
    closed.listen(QHostAddress::LocalHost);
    const QByteArray ini = "[WEB]\nREKLAM_SUNUCUSU=http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "\n";
    closed.close();
    // The shipped IniFile files provide reklam.gif, the file that both areas show in the end.
    QVERIFY(m_fx->folder.copyShippedFiles(u"IniFile"_qs));
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Internet.ini"_qs, ini));
    auto w = showWindow();
    QVERIFY(w->bannerTimer()->isActive());
    // Right after showing, the timer is running but no loader exists yet, so the banners come only
    // once the timer fires.
    QVERIFY(!w->bannerLoader());
    // Up to 20 s is allowed for the refused request and the fallback to the shipped file.
    QTRY_VERIFY_WITH_TIMEOUT(!w->banner(0)->currentFile().isEmpty() && !w->banner(1)->currentFile().isEmpty(), 20000);
    QCOMPARE(w->banner(0)->currentFile(), iniPath(u"reklam.gif"_qs));
    QCOMPARE(w->banner(1)->currentFile(), iniPath(u"reklam.gif"_qs));
    QVERIFY(m_fx->shown.isEmpty());
    m_fx->answers = {Answer::Yes};
}

void TestAnaForm::webSiteOpensInTheBrowser()
{
    // Recorder takes the place of the platform URL opener and only notes each URL it is asked to
    // open.
    struct Recorder : platform::UrlOpener {
        bool open(const QString &url) override
        {
            opened << url;
            return true;
        }
        QStringList opened;
    } recorder;
    platform::UrlOpener::install(&recorder);
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Internet.ini"_qs, "[WEB]\nSITE=https://www.velmor.test/tr/\n"));
    auto w = showWindow();
    w->findChild<QAction *>(u"VelmorWebItem"_qs)->trigger();
    // Uninstalled before the comparison, because a failing QCOMPARE returns from the function and
    // would leave this local installed after it is gone.
    platform::UrlOpener::install(nullptr);
    // The address comes from the SITE key of Internet.ini, unchanged.
    QCOMPARE(recorder.opened, QStringList{u"https://www.velmor.test/tr/"_qs});
    m_fx->answers = {Answer::Yes};
}

// Only "Evet" closes; "Hayır" and closing the question itself keep the program open. The last row
// asks from the notes page's own close button.
void TestAnaForm::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Kapat button, Hayır") << u"KapatBtn"_qs << Answer::No << false;
    QTest::newRow("close box, question closed") << QString() << Answer::Closed << false;
    QTest::newRow("Kapat button, Evet") << u"KapatBtn"_qs << Answer::Yes << true;
    QTest::newRow("menu, Evet") << u"KapatItem"_qs << Answer::Yes << true;
    QTest::newRow("notes page, Evet") << u"NotlarKapatBtn"_qs << Answer::Yes << true;
}

void TestAnaForm::closing()
{
    QFETCH(QString, how);
    QFETCH(Answer, answer);
    QFETCH(bool, closes);
    auto w = showWindow();
    // "Ç" narrows the card list to the one sample card under that letter, so the rows that do not
    // close can check that the list and the highlight are untouched.
    w->cardPage()->HarfClick(u"Ç"_qs);
    if (how == u"NotlarKapatBtn"_qs)
        w->showPage(TAnaForm::Page::Notes);
    m_fx->shown.clear();
    m_fx->answers = {answer};
    // An empty how means the window's close box, done here by calling close(); any other name is a
    // button or a menu action found by objectName.
    if (how.isEmpty())
        w->close();
    else if (auto *b = w->findChild<QPushButton *>(how))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        w->findChild<QAction *>(how)->trigger();

    QCOMPARE(m_fx->shownTexts(), QStringList{u"Programdan Çıkmak İstiyor musunuz ?"_qs});
    QCOMPARE(m_fx->shown.first().title, u".:: ? ::."_qs);
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Question);
    QCOMPARE(w->isVisible(), !closes);
    // Closing writes ANA.ini and NOTLAR.ini, closes all three datasets and adds the "Ana Sayfa"
    // section to Formlar.ini. Any other answer leaves all of these as they were.
    QCOMPARE(QFile::exists(iniPath(u"ANA.ini"_qs)), closes);
    QCOMPARE(QFile::exists(iniPath(u"NOTLAR.ini"_qs)), closes);
    QCOMPARE(m_dm->KartQR.isOpen(), !closes);
    QCOMPARE(m_dm->NotlarTB.isOpen(), !closes);
    QCOMPARE(m_dm->AjandaTB.isOpen(), !closes);
    settings::IniFile formlar;
    (void)formlar.load(iniPath(u"Formlar.ini"_qs));
    QCOMPARE(formlar.containsSection(u"Ana Sayfa"_qs), closes);
    if (!closes) {
        // Nothing changed: the same list, the same highlight.
        QCOMPARE(m_dm->KartQR.rowCount(), 1);
        QCOMPARE(w->cardPage()->letterPanel()->highlighted(), u"Ç"_qs);
        m_fx->answers = {Answer::Yes};
    }
}

void TestAnaForm::layoutsComeBackAtTheNextStart()
{
    {
        // This first window changes both grids and closes with Yes, which saves their layouts; the
        // second window below reads them back.
        auto w = showWindow();
        ui::ReadOnlyGrid *grid = w->cardPage()->grid();
        QHeaderView *header = grid->view()->horizontalHeader();
        grid->setColumnShown(3, false); // "Doğum Yeri" hidden
        grid->setColumnShown(9, true); // "Grubu" shown
        // visualIndex(2) finds where logical column 2 stands now, so moving it to 0 puts that
        // column first whatever the earlier order was.
        header->moveSection(header->visualIndex(2), 0); // "Ünvanı" first
        header->resizeSection(1, 260);
        grid->sortBy(4, Qt::DescendingOrder);
        QHeaderView *notes = w->notesGrid()->view()->horizontalHeader();
        notes->moveSection(notes->visualIndex(2), 1);
        m_fx->answers = {Answer::Yes};
        QVERIFY(w->close());
    }
    auto w = showWindow();
    ui::ReadOnlyGrid *grid = w->cardPage()->grid();
    QHeaderView *header = grid->view()->horizontalHeader();
    QVERIFY(header->isSectionHidden(3));
    QVERIFY(!header->isSectionHidden(9));
    // Logical column 2 is back at visual position 0.
    QCOMPARE(header->logicalIndex(0), 2);
    QCOMPARE(header->sectionSize(1), 260);
    QCOMPARE(header->sortIndicatorSection(), 4);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The notes grid's logical column 2 is back at visual position 1.
    QCOMPARE(w->notesGrid()->view()->horizontalHeader()->logicalIndex(1), 2);
    // The list itself follows the restored order: latest birth date first.
    QCOMPARE(grid->view()->model()->index(0, 1).data().toString(), u"Çağla Şen"_qs);
    m_fx->answers = {Answer::Yes};
}

void TestAnaForm::damagedLayoutFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("hidden"); // logical columns hidden afterwards
    // Logical columns 5 to 19 are hidden in the designed layout, so every row expects at least
    // these.
    const QList<int> designed = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // A file that is not an ini file and one with another Version are both left unused, and the
    // designed layout stays.
    QTest::newRow("not an ini file") << QByteArray("\x00\xff\xfe garbage [[[ \n=\n") << designed;
    QTest::newRow("other version") << QByteArray("[Grid]\nVersion=7\n[Column DOGUM_YERI]\nPosition=0\nVisible=False\n")
                                   << designed;
    // Name and title are shown although the file hides them; only DOGUM_YERI, column 3, is hidden
    // besides the designed columns.
    QTest::newRow("name and title hidden by hand")
        << QByteArray("[Grid]\nVersion=1\n[Column ADI_SOYADI]\nPosition=1\nVisible=False\n"
                      "[Column UNVANI]\nPosition=2\nVisible=False\n[Column DOGUM_YERI]\nPosition=3\nVisible=False\n")
        << (QList<int>{3} + designed);
    // The unknown column is ignored and GRUP, column 9, is shown, so the expected list is the
    // designed one without 9. The width is checked in the test itself.
    QTest::newRow("unknown column, absurd width") << QByteArray(
        "[Grid]\nVersion=1\n[Column YOK]\nPosition=0\nVisible=False\n"
        "[Column MESLEGI]\nPosition=-4\nVisible=True\n[Column GRUP]\nPosition=2\nVisible=True\nWidth=99999999\n")
                                                  << QList<int>{5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
}

void TestAnaForm::damagedLayoutFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, hidden);
    QVERIFY(m_fx->folder.writeFile(u"IniFile/ANA.ini"_qs, content));
    auto w = showWindow();
    QHeaderView *header = w->cardPage()->grid()->view()->horizontalHeader();
    QList<int> got;
    // Hidden sections are collected by logical index in ascending order, which is the order the
    // expected lists use.
    for (int c = 0; c < header->count(); ++c)
        if (header->isSectionHidden(c))
            got << c;
    QCOMPARE(got, hidden);
    // The width of 99999999 from the last row is not applied as it stands; section 9 ends up no
    // wider than 10000.
    QVERIFY(header->sectionSize(9) <= 10000);
    QVERIFY(m_fx->shown.isEmpty()); // restoring reports nothing
    // Every sample card is still listed, whatever the layout file held.
    QCOMPARE(w->cardPage()->grid()->view()->model()->rowCount(), test::sampleCards().size());
    m_fx->answers = {Answer::Yes};
}

// QTEST_MAIN builds the application object and runs the slots in declaration order; the moc
// include supplies the Q_OBJECT code of this file's class.
QTEST_MAIN(TestAnaForm)
#include "tst_anaform.moc"
