// "Kart Bilgileri" driven as a user drives it, against a real database: what it opens on, the name
// check, F-keys with and without modifiers, closing while editing, a store refused by the database
// (a row locked by another program, a text longer than its column) that keeps what was typed, the
// picture box commands with the files read back, "Gerçek Boyut" and the remarks window.

#include "AppFixture.h"

#include "app/cards/TIstihbaratForm.h"
#include "app/cards/TKartForm.h"
#include "app/cards/TResimForm.h"
#include "app/data/TDM.h"
#include "core/Clock.h"
#include "core/settings/IniFile.h"
#include "db/Statement.h"
#include "ui/CommandBar.h"
#include "ui/DataComboBox.h"
#include "ui/DataDateBox.h"
#include "ui/DataMemo.h"
#include "ui/DataPictureBox.h"
#include "ui/DataTextBox.h"
#include "ui/EditMenu.h"
#include "ui/FileChooser.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lorvan;
using lorvan::app::TDM;
using lorvan::app::TKartForm;
using Command = lorvan::ui::CommandBar::Command;
using State = lorvan::db::Dataset::State;

namespace {

void typeText(QWidget *w, const QString &text)
{
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// A function key as the keyboard sends it to the control that has the focus.
void pressKey(TKartForm &form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the control with the focus only when that control belongs to this form's window;
    // if nothing has the focus or it sits in another window, the ADI box takes the key instead.
    QWidget *target = QApplication::focusWidget() && QApplication::focusWidget()->window() == &form
                          ? QApplication::focusWidget()
                          : form.textBox(QStringLiteral("ADI"));
    QTest::keyClick(target, key, modifiers);
}

// Reads the button's enabled state, so the command's availability is checked the way the user sees
// it, whatever the key handling would do.
bool enabled(TKartForm &form, Command c) { return form.commandBar()->button(c)->isEnabled(); }

// A picture of a known size in the given format, as a file of that format holds it.
QByteArray pictureBytes(const char *format, QSize size = QSize(37, 23))
{
    // Every pixel has the same colour, so only the size and the format set the bytes. If Qt cannot
    // write the format, save() fails and the array stays empty; pictureLoadedKeepsFileBytes checks
    // for that before it uses the bytes.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// What libmagic, a reader that shares nothing with the program, says a file is.
QString describeFile(const QString &path)
{
    // Runs the file command with -b, which prints only the description and not the path. A run
    // that has not finished within ten seconds gives a marker text, so the following contains()
    // check fails with a readable message instead of hanging.
    QProcess p;
    p.start(QStringLiteral("file"), {QStringLiteral("-b"), path});
    if (!p.waitForFinished(10000))
        return QStringLiteral("<file did not run>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Runs what a modal window needs once it is on the screen, then lets exec() go on.
void whenModalShown(std::function<void(QWidget *)> act)
{
    // A zero timer fires at the next pass of an event loop. The caller arms it and then clicks the
    // button that calls exec(), so it fires inside the modal window's own loop, where
    // activeModalWidget() is that window. act must close the window, or exec() never returns. A
    // failed QVERIFY here leaves only the lambda and records the failure.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

} // namespace

// Each private slot is one test case, and each one with a _data twin runs once per row that twin
// adds. QtTest calls init() before every case and cleanup() after it, so every case starts on a
// new database and a new data module.
class TstKartForm : public QObject {
    Q_OBJECT

private slots:
    // Gives each case a new database, with the data module connected to it. The two globals are
    // cleared because the form reads them when it opens, and a value left by an earlier case would
    // pick the card.
    void init();
    // Unhooks the file dialog answers and the fixed clock first. The data module goes before the
    // fixture because the module is connected to the fixture's database.
    void cleanup();
    void openingChoosesCards_data();
    void openingChoosesCards();
    void newCardStored_data();
    void newCardStored();
    void functionKeysWithModifiers_data();
    void functionKeysWithModifiers();
    void closingWhileEditing();
    void enterMovesOnFromNotes();
    void deleteAndEditOnEmptyTable();
    void refreshShowsAnotherProgramsChange();
    void refusedStoreKeepsTypedValues_data();
    void refusedStoreKeepsTypedValues();
    void groupsWindowRefreshesDropDown();
    void pictureLoadedKeepsFileBytes_data();
    void pictureLoadedKeepsFileBytes();
    void picturePasteSaveAsAndCancel();
    void brokenPictureAndRealSize();
    void remarksPendWithTheCard();
    void numberWarningsNeverBlockStoring_data();
    void numberWarningsNeverBlockStoring();
    void editMenuWorksThroughTheCard();

private:
    // Inserts a committed card; returns its key.
    int addCard(const QVariantMap &values);
    // One column of a card as another program reads it.
    QVariant storedValue(int id, const QString &column);
    // Runs one query on a connection of its own, separate from the form's, so it sees only what
    // has been committed. Failures come back as text values, so a QCOMPARE against them prints the
    // cause.
    QVariant scalar(const QString &sql);
    // Built anew in init() for every case; it owns the database folder, the message boxes that
    // were shown and the queue of answers to them.
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    // Not reset between cases, so keys keep growing across the run: the first card gets 100, the
    // next 101, and so on. Each case has a new database, so a key is never used twice in one
    // table.
    int m_nextId = 100;
};

void TstKartForm::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    app::KartKaynak.clear();
    app::SeciliKartID.clear();
}

void TstKartForm::cleanup()
{
    ui::FileChooser::clearResponder();
    Clock::reset();
    m_dm.reset();
    m_fx.reset();
}

// Builds the column and parameter lists from the map keys. For example {ADI: "x"} gives INSERT
// INTO KART (KART_ID,ADI) VALUES (:KART_ID,:ADI). Both loops walk the same key-ordered map, so
// names and values line up. Returns -1 and records a test failure when the insert is refused.
int TstKartForm::addCard(const QVariantMap &values)
{
    const int id = m_nextId++;
    QStringList columns{QStringLiteral("KART_ID")};
    QStringList params{QStringLiteral(":KART_ID")};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    // The statement runs in the data module's VMTS transaction, so that transaction has to be
    // started before the statement is built on it.
    if (!m_dm->VMTS.ensureStarted())
        return -1;
    db::Statement insert(&m_dm->VMTS, QStringLiteral("INSERT INTO KART (%1) VALUES (%2)")
                                          .arg(columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    insert.setParam(QStringLiteral("KART_ID"), id);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        insert.setParam(it.key(), it.value());
    if (auto r = insert.execute(); !r) {
        QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
        return -1;
    }
    // commitRetaining makes the row visible to other connections, scalar() included, while keeping
    // the module's transaction open for the form.
    if (!m_dm->VMTS.commitRetaining())
        return -1;
    return id;
}

QVariant TstKartForm::scalar(const QString &sql)
{
    db::Connection other;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    if (!other.open(p))
        return QStringLiteral("<no connection>");
    db::Transaction t(&other);
    db::Statement st(&t, sql);
    auto v = st.scalar();
    // A failed query returns a text value built from the error, not a null value, so a null result
    // always means a NULL column.
    return v ? v.value() : QVariant(QStringLiteral("<error: %1>").arg(v.error().message));
}

QVariant TstKartForm::storedValue(int id, const QString &column)
{
    // The column name and the key come from the test itself and are pasted into the SQL text
    // unquoted.
    return scalar(QStringLiteral("SELECT %1 FROM KART WHERE KART_ID = %2").arg(column).arg(id));
}

// kaynak is what KartKaynak is set to: "ANA" makes the form open only the chosen card, and an
// empty value opens the whole table.
void TstKartForm::openingChoosesCards_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("kaynak");
    QTest::addColumn<int>("chosen"); // index of the card whose id is given, -1 for none
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shownName");

    QTest::newRow("empty table") << 0 << QString() << -1 << 0 << QString();
    QTest::newRow("one card chosen from the main list")
        << 3 << QStringLiteral("ANA") << 1 << 1 << QStringLiteral("Kart 1");
    // The main list can be empty only because of a filter: the whole table, first card shown.
    QTest::newRow("no card chosen, table not empty") << 3 << QString() << -1 << 3 << QStringLiteral("Kart 0");
    // Any chosen value below zero becomes key 999999, which no card has: keys start at 100 and
    // only two cards exist here. With "ANA", the filtered query then finds no row.
    QTest::newRow("chosen card deleted meanwhile") << 2 << QStringLiteral("ANA") << -2 << 0 << QString();
}

// Checks, for each row, which cards the form loads at opening, the name it shows, which commands
// it offers while browsing, and what closing does to the datasets and the settings file.
void TstKartForm::openingChoosesCards()
{
    QFETCH(int, cards);
    QFETCH(QString, kaynak);
    QFETCH(int, chosen);
    QFETCH(int, rows);
    QFETCH(QString, shownName);

    QList<int> ids;
    for (int i = 0; i < cards; ++i)
        ids << addCard({{QStringLiteral("ADI"), QStringLiteral("Kart %1").arg(i)}});
    app::KartKaynak = kaynak;
    // With a chosen index of 1 the key is the second card's, for example 101, and the form should
    // show "Kart 1" alone.
    app::SeciliKartID = chosen >= 0 ? QString::number(ids.value(chosen)) : QStringLiteral("999999");
    // Whatever queries the datasets had, the editor sets its own.
    m_dm->KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART WHERE 1 = 0"));

    TKartForm form;
    form.show();
    // Opening must raise no message box, even on an empty table or a chosen card that no longer
    // exists.
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kart Bilgileri"));
    QVERIFY(m_dm->KartTB.isOpen());
    QVERIFY(m_dm->GrupTB.isOpen());
    QCOMPARE(m_dm->GrupTB.selectSql(), QStringLiteral("SELECT * FROM GRUP"));
    QCOMPARE(m_dm->KartTB.rowCount(), rows);
    QCOMPARE(form.textBox(QStringLiteral("ADI"))->text(), shownName);
    // The filter quotes the key as text, for example KART_ID='101'.
    if (kaynak == QLatin1String("ANA"))
        QCOMPARE(m_dm->KartTB.selectSql(),
                 QStringLiteral("SELECT * FROM KART WHERE KART_ID='%1'").arg(app::SeciliKartID));
    // Browsing: every command but Kaydet and Vazgeç, also without any card.
    for (Command c : {Command::New, Command::Delete, Command::Edit, Command::Refresh, Command::Close})
        QVERIFY2(enabled(form, c), qPrintable(ui::CommandBar::caption(c)));
    QVERIFY(!enabled(form, Command::Save));
    QVERIFY(!enabled(form, Command::Cancel));

    // Closing must close both datasets and write the "Kişi Kartı" section into Formlar.ini.
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(!m_dm->KartTB.isOpen());
    QVERIFY(!m_dm->GrupTB.isOpen());
    settings::IniFile ini;
    QVERIFY(ini.load(settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini"))).ok());
    QVERIFY(ini.containsSection(QStringLiteral("Kişi Kartı")));
}

// Rows whose name fields hold only blanks or control characters count as empty, and the form
// refuses to store them.
void TstKartForm::newCardStored_data()
{
    QTest::addColumn<QString>("adi");
    QTest::addColumn<QString>("soyadi");
    QTest::addColumn<QString>("unvani");
    QTest::addColumn<bool>("firm");
    QTest::addColumn<QString>("fullName"); // what the database makes of it; empty when refused

    QTest::newRow("firm with only its title")
        << QString() << QString() << QStringLiteral("Kalite Ltd. Şti.") << true << QStringLiteral("Kalite Ltd. Şti.");
    QTest::newRow("person") << QStringLiteral("Çağla") << QStringLiteral("Işık") << QString() << false
                            << QStringLiteral("Çağla Işık");
    // SOYADI keeps the blanks as typed, " Öz ", while ADI_SOYADI holds the trimmed "Öz"; both are
    // checked after storing.
    QTest::newRow("surname alone, blanks kept")
        << QString() << QStringLiteral(" Öz ") << QString() << false << QStringLiteral("Öz");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral(" ") << QStringLiteral("  ") << false
                                 << QString();
    QTest::newRow("tab and control character")
        << QStringLiteral("\t") << QString() << QStringLiteral("\x01") << true << QString();
    QTest::newRow("nothing typed") << QString() << QString() << QString() << false << QString();
}

// Goes from F1 to F2 on an empty table: the defaults before any typing, the name check, and the
// stored columns read back through another connection.
void TstKartForm::newCardStored()
{
    QFETCH(QString, adi);
    QFETCH(QString, soyadi);
    QFETCH(QString, unvani);
    QFETCH(bool, firm);
    QFETCH(QString, fullName);

    // The registration date is taken from this fixed clock, so the shown date and the stored
    // KAYIT_TARIHI can be compared exactly.
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(15, 42, 7)));
    TKartForm form;
    form.show();
    // Without an active window no widget has the focus, pressKey would always fall back to the ADI
    // box, and the focus check below could not pass.
    QApplication::setActiveWindow(&form);
    QCOMPARE(m_dm->KartTB.rowCount(), 0);
    pressKey(form, Qt::Key_F1);
    QCOMPARE(m_dm->KartTB.state(), State::Insert);
    // QTRY_ because the form may move the focus only after the event loop has run.
    QTRY_COMPARE(QApplication::focusWidget(), form.textBox(QStringLiteral("ADI")));
    // Before anything is typed: today, without the time of day, and a person.
    QCOMPARE(form.registrationDateBox()->lineEdit()->text(), QStringLiteral("13.12.2026"));
    QVERIFY(!form.registrationDateBox()->isEnabled());
    QVERIFY(form.personButton()->isChecked());
    QVERIFY(!enabled(form, Command::New));
    QVERIFY(enabled(form, Command::Save));

    const std::pair<const char *, QString> typed[] = {{"ADI", adi}, {"SOYADI", soyadi}, {"UNVANI", unvani}};
    // insert() goes the way of typing, control characters included, which keys would not carry.
    for (const auto &[column, text] : typed)
        if (!text.isEmpty())
            form.textBox(QString::fromLatin1(column))->insert(text);
    if (firm) {
        QTest::mouseClick(form.firmButton(), Qt::LeftButton);
        QVERIFY(form.firmButton()->isChecked());
        QVERIFY(!form.personButton()->isChecked());
    }
    // F2 is Kaydet, pressed as a key rather than a button click, so the form's key handling is
    // part of what is checked.
    pressKey(form, Qt::Key_F2);

    // Refused path: one information box with Ok, the card still in Insert and the table still
    // empty. The queued Yes then answers the F6 confirmation and drops the card.
    if (fullName.isEmpty()) {
        QCOMPARE(m_fx->shown.size(), 1);
        const ui::MessageBox::Request &r = m_fx->shown.first();
        QCOMPARE(r.title, QStringLiteral(".::!::."));
        QCOMPARE(r.text, QStringLiteral("Adı,Soyadı,Ünvanı hanelerinden en az 1 tanesinin yazılması zorunludur.."));
        QCOMPARE(r.icon, ui::MessageBox::Icon::Information);
        QCOMPARE(r.buttons, ui::MessageBox::Buttons::Ok);
        QCOMPARE(m_dm->KartTB.state(), State::Insert);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 0);
        m_fx->answers << ui::MessageBox::Answer::Yes;
        pressKey(form, Qt::Key_F6);
        QCOMPARE(m_dm->KartTB.state(), State::Browse);
        QCOMPARE(m_dm->KartTB.rowCount(), 0);
        return;
    }
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QVERIFY(enabled(form, Command::New));
    // The key is read from the dataset after storing; the insert filled it in, since nothing here
    // typed one.
    const int id = m_dm->KartTB.field(QStringLiteral("KART_ID")).toInt();
    QVERIFY(id > 0);
    // Committed at once: another program sees it, stored as typed.
    QCOMPARE(storedValue(id, QStringLiteral("ADI_SOYADI")).toString(), fullName);
    QCOMPARE(storedValue(id, QStringLiteral("SOYADI")).toString(), soyadi);
    QCOMPARE(storedValue(id, QStringLiteral("UNVANI")).toString(), unvani);
    QCOMPARE(storedValue(id, QStringLiteral("FIRMA_SAHIS")).toString(),
             firm ? QStringLiteral("F") : QStringLiteral("S"));
    // The stored registration time is midnight of the fixed day, although the clock reads
    // 15:42:07.
    QCOMPARE(storedValue(id, QStringLiteral("KAYIT_TARIHI")).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
}

void TstKartForm::functionKeysWithModifiers_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
}

// A function key pressed with Shift, Ctrl or Alt must do nothing. Each step checks that the state
// and the stored value stay put, then shows that the plain key does act.
void TstKartForm::functionKeysWithModifiers()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const int id = addCard({{QStringLiteral("ADI"), QStringLiteral("Ali")}});
    app::KartKaynak = QStringLiteral("ANA");
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);

    // F4 with a modifier leaves the card in Browse; the plain F4 right after it starts editing.
    pressKey(form, Qt::Key_F4, modifiers);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    pressKey(form, Qt::Key_F4);
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    form.textBox(QStringLiteral("MESLEGI"))->setFocus();
    typeText(form.textBox(QStringLiteral("MESLEGI")), QStringLiteral("Öğretmen"));

    // F2 with a modifier stores nothing: MESLEGI is still NULL for another connection and the card
    // stays in Edit.
    pressKey(form, Qt::Key_F2, modifiers);
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    QVERIFY(storedValue(id, QStringLiteral("MESLEGI")).isNull());
    // F1 while editing: its button is disabled, so nothing happens.
    pressKey(form, Qt::Key_F1);
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    QCOMPARE(m_dm->KartTB.rowCount(), 1);

    pressKey(form, Qt::Key_F2);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QCOMPARE(storedValue(id, QStringLiteral("MESLEGI")).toString(), QStringLiteral("Öğretmen"));
    QVERIFY(m_fx->shown.isEmpty());
    form.close();
}

// The close button and Escape are both refused while a new card is pending, and each refusal shows
// a message. F6 then asks before dropping the card.
void TstKartForm::closingWhileEditing()
{
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    pressKey(form, Qt::Key_F1);
    QTest::mouseClick(form.commandBar()->button(Command::Close), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(m_fx->shownTexts(), QStringList{"Lütfen Önce Kayıt İşlemini Tamamlayınız.."});
    // Escape goes the same way as the close box.
    QTest::keyClick(form.textBox(QStringLiteral("ADI")), Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QCOMPARE(m_fx->shown.size(), 2);

    // "Hayır" keeps the card; "Evet" drops it.
    m_fx->answers << ui::MessageBox::Answer::No << ui::MessageBox::Answer::Yes;
    pressKey(form, Qt::Key_F6);
    QCOMPARE(m_fx->shown.last().text, QStringLiteral("Kayıt İşleminden Vazgeçmek İstediğinizden Emin misiniz ?"));
    QCOMPARE(m_dm->KartTB.state(), State::Insert);
    pressKey(form, Qt::Key_F6);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QCOMPARE(m_dm->KartTB.rowCount(), 0);
    form.close();
    QVERIFY(!form.isVisible());
    // Two refusals and two confirmations make four boxes. Closing in Browse adds none.
    QCOMPARE(m_fx->shown.size(), 4);
}

// Checks that Return moves on to the next field, that the side buttons and the registration date
// take no focus, and that the notes box, last in the tab order, moves on instead of adding a line.
void TstKartForm::enterMovesOnFromNotes()
{
    addCard({{QStringLiteral("ADI"), QStringLiteral("Ali")}});
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    // The buttons beside the fields are no tab stops; the registration date is never focusable.
    for (QPushButton *b : {form.groupsButton(), form.realSizeButton(), form.remarksButton()})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QVERIFY(!form.tabOrder().contains(form.registrationDateBox()));
    QCOMPARE(form.tabOrder().first(), form.editor(QStringLiteral("ADI")));
    QCOMPARE(form.tabOrder().last(), form.notesBox());

    form.textBox(QStringLiteral("ADI"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return on the first field moves the focus to the next one in tabOrder(), the SOYADI editor.
    QTRY_COMPARE(QApplication::focusWidget(), form.editor(QStringLiteral("SOYADI")));

    form.notesBox()->setFocus();
    typeText(form.notesBox(), QStringLiteral("satır"));
    QTest::keyClick(form.notesBox(), Qt::Key_Return);
    // The text holds no line break after Return, and the focus has left the notes box.
    QCOMPARE(form.notesBox()->toPlainText(), QStringLiteral("satır"));
    QVERIFY(QApplication::focusWidget() != form.notesBox());
    // Typing alone puts the text into the NOTLAR field of the dataset. The card is now being
    // edited, so F6 with a queued Yes is needed before closing.
    QCOMPARE(m_dm->KartTB.field(QStringLiteral("NOTLAR")).toString(), QStringLiteral("satır"));
    m_fx->answers << ui::MessageBox::Answer::Yes;
    pressKey(form, Qt::Key_F6);
    form.close();
}

// Checks delete and edit on a table with no rows, then a card made and deleted through the keys,
// each change committed at once.
void TstKartForm::deleteAndEditOnEmptyTable()
{
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    // F3 asks, and the deletion fails with the data layer's word: nothing to delete.
    m_fx->answers << ui::MessageBox::Answer::Yes;
    pressKey(form, Qt::Key_F3);
    // The confirmation comes first; after Yes, the failed delete shows a second box with the error
    // icon, and the card stays in Browse.
    QCOMPARE(m_fx->shown.size(), 2);
    QCOMPARE(m_fx->shown[0].text, QStringLiteral("Bu Kaydı Silmek İstediğinizden Emin misiniz ?"));
    QCOMPARE(m_fx->shown[1].icon, ui::MessageBox::Icon::Error);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);

    // F4 on no card begins one, the focus staying where it was.
    form.textBox(QStringLiteral("MESLEGI"))->setFocus();
    // F4 with no current card starts a new one, in Insert, and does not move the focus to the
    // first field.
    pressKey(form, Qt::Key_F4);
    QCOMPARE(m_dm->KartTB.state(), State::Insert);
    QCOMPARE(QApplication::focusWidget(), form.textBox(QStringLiteral("MESLEGI")));
    QVERIFY(form.personButton()->isChecked());
    // The text reaches the ADI box as a key event sent to it directly, though MESLEGI has the
    // focus.
    typeText(form.textBox(QStringLiteral("ADI")), QStringLiteral("İlk"));
    pressKey(form, Qt::Key_F2);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT ADI_SOYADI FROM KART")).toString(), QStringLiteral("İlk"));

    // Then the card is deleted after "Evet", and committed at once.
    m_fx->answers << ui::MessageBox::Answer::Yes;
    pressKey(form, Qt::Key_F3);
    QCOMPARE(m_dm->KartTB.rowCount(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 0);
    form.close();
}

// Shows that F5 rereads the card: a change committed by another connection appears in the field
// without any message.
void TstKartForm::refreshShowsAnotherProgramsChange()
{
    const int id =
        addCard({{QStringLiteral("ADI"), QStringLiteral("Ali")}, {QStringLiteral("MESLEGI"), QStringLiteral("Aşçı")}});
    app::KartKaynak = QStringLiteral("ANA");
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QCOMPARE(form.textBox(QStringLiteral("MESLEGI"))->text(), QStringLiteral("Aşçı"));
    {
        db::Connection other;
        db::ConnectionParams p;
        p.database = m_fx->folder.databasePath();
        QVERIFY(other.open(p).ok());
        db::Transaction t(&other);
        db::Statement change(&t, QStringLiteral("UPDATE KART SET MESLEGI = 'Şoför' WHERE KART_ID = %1").arg(id));
        QCOMPARE(change.execute().value(), 1);
        QVERIFY(t.commit().ok());
    }
    pressKey(form, Qt::Key_F5);
    QCOMPARE(form.textBox(QStringLiteral("MESLEGI"))->text(), QStringLiteral("Şoför"));
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QVERIFY(m_fx->shown.isEmpty());
    form.close();
}

// Two ways for the database to refuse a store. messagePart is a piece of text that the error
// message shown to the user must contain.
void TstKartForm::refusedStoreKeepsTypedValues_data()
{
    QTest::addColumn<bool>("lockedByOther");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("row locked by another program")
        << true << QStringLiteral("SOYADI") << QStringLiteral("Yılmaz") << QStringLiteral("deadlock");
    // The typed value has 11 characters, one more than the 10 the message names.
    QTest::newRow("text longer than its column")
        << false << QStringLiteral("IS_DAHILI_1") << QStringLiteral("12345678901")
        << QStringLiteral("en fazla 10 karakter");
}

// Checks that a refused store keeps the card in Edit with every typed value on screen, stores none
// of the card, and succeeds on a second F2 once the cause is gone.
void TstKartForm::refusedStoreKeepsTypedValues()
{
    QFETCH(bool, lockedByOther);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, messagePart);

    const int id =
        addCard({{QStringLiteral("ADI"), QStringLiteral("Ayşe")}, {QStringLiteral("SOYADI"), QStringLiteral("Kaya")}});
    db::Connection other;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    QVERIFY(other.open(p).ok());
    // Stays open for the whole case. When lockedByOther is set it holds an uncommitted update on
    // the card's row, so the form's own update of that row conflicts with it.
    db::Transaction otherTransaction(&other);
    if (lockedByOther) {
        // Sets ADI to itself, which changes no value but still takes the row for this transaction.
        db::Statement hold(&otherTransaction, QStringLiteral("UPDATE KART SET ADI = ADI WHERE KART_ID = %1").arg(id));
        QCOMPARE(hold.execute().value(), 1);
    }

    app::KartKaynak = QStringLiteral("ANA");
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    auto *box = form.textBox(column);
    box->setFocus();
    // Selecting all first makes the typed text replace the stored value instead of adding to it.
    box->selectAll();
    typeText(box, typed);
    typeText(form.textBox(QStringLiteral("MESLEGI")), QStringLiteral("Mühendis"));
    // Messages shown while opening are counted out, so the store must add exactly one box.
    const qsizetype beforeStore = m_fx->shown.size();
    pressKey(form, Qt::Key_F2);

    QCOMPARE(m_fx->shown.size(), beforeStore + 1);
    QVERIFY2(m_fx->shown.last().text.contains(messagePart), qPrintable(m_fx->shown.last().text));
    QCOMPARE(m_fx->shown.last().icon, ui::MessageBox::Icon::Error);
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    QCOMPARE(box->text(), typed);
    QCOMPARE(form.textBox(QStringLiteral("MESLEGI"))->text(), QStringLiteral("Mühendis"));
    QVERIFY(enabled(form, Command::Save));
    // Nothing of the card half-stored.
    QCOMPARE(storedValue(id, QStringLiteral("SOYADI")).toString(), QStringLiteral("Kaya"));
    QVERIFY(storedValue(id, QStringLiteral("MESLEGI")).isNull());
    QVERIFY(storedValue(id, QStringLiteral("IS_DAHILI_1")).isNull());

    if (lockedByOther) {
        // Once the other program lets go, F2 stores what was typed.
        QVERIFY(otherTransaction.rollback().ok());
        pressKey(form, Qt::Key_F2);
        QCOMPARE(m_dm->KartTB.state(), State::Browse);
        QCOMPARE(storedValue(id, column).toString(), typed);
    } else {
        // The second store succeeds with a value of 3 characters, inside the limit.
        box->selectAll();
        typeText(box, QStringLiteral("123"));
        pressKey(form, Qt::Key_F2);
        QCOMPARE(m_dm->KartTB.state(), State::Browse);
        QCOMPARE(storedValue(id, column).toString(), QStringLiteral("123"));
    }
    // MESLEGI goes in with the second store, whichever way the first one was refused.
    QCOMPARE(storedValue(id, QStringLiteral("MESLEGI")).toString(), QStringLiteral("Mühendis"));
    form.close();
}

// Checks that the group list is read again after the "Grup Tanımları" window closes, and that
// picking a group stores its name with the card.
void TstKartForm::groupsWindowRefreshesDropDown()
{
    TKartForm form;
    form.show();
    QVERIFY(form.groupBox()->items().isEmpty());
    // The group is appended through the data module while the modal window is open; once closed,
    // the drop-down must list it without a reload of the form.
    whenModalShown([this](QWidget *groups) {
        QCOMPARE(groups->windowTitle(), QStringLiteral("Grup Tanımları"));
        QVERIFY(m_dm->GrupTB.append().ok());
        QVERIFY(m_dm->GrupTB.setField(QStringLiteral("GRUP_ADI"), QStringLiteral("Müşteriler")).ok());
        groups->close();
    });
    QTest::mouseClick(form.groupsButton(), Qt::LeftButton);
    QVERIFY(m_dm->GrupTB.isOpen());
    QCOMPARE(form.groupBox()->items(), QStringList{"Müşteriler"});

    // Choosing a group stores its name itself.
    QTest::mouseClick(form.commandBar()->button(Command::New), Qt::LeftButton);
    typeText(form.textBox(QStringLiteral("ADI")), QStringLiteral("Ali"));
    form.groupBox()->setCurrentIndex(0);
    // setCurrentIndex() does not emit textActivated, which Qt sends only for a user's choice, so
    // it is emitted here by hand as a pick would emit it.
    emit form.groupBox()->textActivated(form.groupBox()->itemText(0));
    QTest::mouseClick(form.commandBar()->button(Command::Save), Qt::LeftButton);
    QCOMPARE(scalar(QStringLiteral("SELECT GRUP FROM KART")).toString(), QStringLiteral("Müşteriler"));
    form.close();
}

// size is what the picture box must decode from the bytes; fileSays is a piece of the file
// command's description of the file written back.
void TstKartForm::pictureLoadedKeepsFileBytes_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("fileSays");
    QTest::newRow("PNG") << QByteArray("PNG") << pictureBytes("PNG") << QSize(37, 23)
                         << QStringLiteral("PNG image data, 37 x 23");
    QTest::newRow("JPEG") << QByteArray("JPEG") << pictureBytes("JPEG") << QSize(37, 23)
                          << QStringLiteral("JPEG image data");
    QTest::newRow("BMP") << QByteArray("BMP") << pictureBytes("BMP") << QSize(37, 23) << QStringLiteral("PC bitmap");
    // Qt writes no GIF: a one-pixel file as other programs write it.
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QTest::newRow("GIF") << QByteArray("GIF") << QByteArray(reinterpret_cast<const char *>(gif), sizeof gif)
                         << QSize(1, 1) << QStringLiteral("GIF image data");
}

// Loads a picture file through the box's menu, stores it, then saves it under another name. The
// bytes must stay unchanged from file to field, to database, and back to file.
void TstKartForm::pictureLoadedKeepsFileBytes()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, fileSays);
    QVERIFY(!bytes.isEmpty());

    QTemporaryDir dir;
    // The source file ends in the format's name, for example kaynak.png or kaynak.jpeg.
    const QString source = dir.filePath(QStringLiteral("kaynak.") + QString::fromLatin1(format.toLower()));
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const int id = addCard({{QStringLiteral("ADI"), QStringLiteral("Ali")}});
    app::KartKaynak = QStringLiteral("ANA");
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QCOMPARE(form.pictureBox()->emptyText(), QStringLiteral("Kart Resmi"));
    QCOMPARE(form.pictureBox()->toolTip(), QStringLiteral("Resim eklemek için sağ tıklayın."));
    QCOMPARE(form.pictureHint()->text(), QStringLiteral("Resim eklemek\niçin kutucuğa\nsağ tıklayınız."));
    QStringList menu;
    for (QAction *a : form.pictureBox()->menu()->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"K&es", "&Kopyala", "&Yapıştır", "&Sil", "&Yükle...", "&Farklı Kaydet..."}));

    QString saveTo = dir.filePath(QStringLiteral("kopya"));
    // The dialog answers the open dialog with the source file and any other dialog with saveTo, a
    // path given without an ending.
    ui::FileChooser::setResponder(
        [&](const ui::FileChooser::Request &r) { return r.kind == ui::FileChooser::Kind::OpenFile ? source : saveTo; });
    form.pictureBox()->loadAction()->trigger();
    // The card is being edited at once, with the file's bytes as they are.
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    QVERIFY(enabled(form, Command::Save));
    // The field holds the file's bytes unchanged; a picture encoded again would differ from them,
    // above all for JPEG.
    QCOMPARE(m_dm->KartTB.field(QStringLiteral("KART_RESMI")).toByteArray(), bytes);
    QCOMPARE(form.pictureBox()->image().size(), size);
    pressKey(form, Qt::Key_F2);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QCOMPARE(storedValue(id, QStringLiteral("KART_RESMI")).toByteArray(), bytes);

    // "Farklı Kaydet" writes a file an ordinary viewer opens, under its format's ending.
    form.pictureBox()->saveAsAction()->trigger();
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));
    // The form adds the ending itself: JPEG gives kopya.jpg, and any other format its lower-case
    // name, for example kopya.png.
    const QString ending = format == "JPEG" ? QStringLiteral("jpg") : QString::fromLatin1(format.toLower());
    const QString written = saveTo + QLatin1Char('.') + ending;
    QVERIFY2(QFile::exists(written), qPrintable(written));
    QVERIFY2(describeFile(written).contains(fileSays), qPrintable(describeFile(written)));
    QFile back(written);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), bytes);
    form.close();
}

// Checks paste, cancel and cut on a card that already has a picture, reading the field and the
// shown image after each one.
void TstKartForm::picturePasteSaveAsAndCancel()
{
    const QByteArray stored = pictureBytes("PNG", QSize(10, 10));
    const int id = addCard({{QStringLiteral("ADI"), QStringLiteral("Ali")}, {QStringLiteral("KART_RESMI"), stored}});
    app::KartKaynak = QStringLiteral("ANA");
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QCOMPARE(form.pictureBox()->image().size(), QSize(10, 10));

    // A pasted picture is stored as PNG.
    QImage pasted(64, 48, QImage::Format_RGB32);
    pasted.fill(Qt::darkGreen);
    // The clipboard holds only an image, not any file, so the picture box has to encode it itself.
    QApplication::clipboard()->setImage(pasted);
    form.pictureBox()->pasteAction()->trigger();
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    const QByteArray png = m_dm->KartTB.field(QStringLiteral("KART_RESMI")).toByteArray();
    // The pasted 64x48 image is stored as PNG bytes, not in any other format.
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(form.pictureBox()->image().size(), QSize(64, 48));

    // F6 and "Evet" bring the stored picture back.
    m_fx->answers << ui::MessageBox::Answer::Yes;
    pressKey(form, Qt::Key_F6);
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    // After the cancel, the box's bytes equal the stored ones, not just an image of the same size.
    QCOMPARE(form.pictureBox()->bytes(), stored);
    QCOMPARE(form.pictureBox()->image().size(), QSize(10, 10));

    // Cut takes it to the clipboard and clears it from the card; F2 stores the empty picture.
    QApplication::clipboard()->clear();
    form.pictureBox()->cutAction()->trigger();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(10, 10));
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    QVERIFY(form.pictureBox()->image().isNull());
    pressKey(form, Qt::Key_F2);
    // The card with its picture cut away stores NULL, not an empty byte array.
    QVERIFY(storedValue(id, QStringLiteral("KART_RESMI")).isNull());
    form.close();
}

// Covers bad and missing pictures, a small one and one larger than a screen. For each, the "Gerçek
// Boyut" window's title, flags, size and picture are checked, and the card must stay in Browse.
void TstKartForm::brokenPictureAndRealSize()
{
    const int broken =
        addCard({{QStringLiteral("ADI"), QStringLiteral("Bozuk")},
                 {QStringLiteral("KART_RESMI"), QByteArray("\x89PNG\r\n\x1a\n") + "this is no picture"}});
    const int plain = addCard({{QStringLiteral("ADI"), QStringLiteral("Resimsiz")}});
    const int pictured = addCard({{QStringLiteral("ADI"), QStringLiteral("Resimli")},
                                  {QStringLiteral("KART_RESMI"), pictureBytes("PNG", QSize(37, 23))}});
    const int huge = addCard({{QStringLiteral("ADI"), QStringLiteral("Büyük")},
                              {QStringLiteral("KART_RESMI"), pictureBytes("PNG", QSize(2400, 1900))}});
    app::KartKaynak = QStringLiteral("ANA");

    struct Case {
        int id;
        QSize client; // invalid: as large as the screen allows
        QSize picture;
    };
    // A new form is opened for each case, because the chosen card is read only when the form
    // opens.
    for (const Case &c : {Case{broken, QSize(1, 1), QSize()}, Case{plain, QSize(1, 1), QSize()},
                          Case{pictured, QSize(37, 23), QSize(37, 23)}, Case{huge, QSize(), QSize(2400, 1900)}}) {
        app::SeciliKartID = QString::number(c.id);
        TKartForm form;
        form.show();
        QCOMPARE(form.pictureBox()->image().isNull(), !c.picture.isValid());
        form.pictureBox()->repaint(); // paints the empty box, no crash
        QSize shownSize;
        QImage shownImage;
        Qt::WindowFlags flags;
        QString title;
        whenModalShown([&](QWidget *w) {
            auto *picture = qobject_cast<app::TResimForm *>(w);
            QVERIFY(picture);
            title = picture->windowTitle();
            flags = picture->windowFlags();
            shownSize = picture->size();
            shownImage = picture->picture();
            picture->close();
        });
        QTest::mouseClick(form.realSizeButton(), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Gerçek Boyut"));
        QVERIFY(flags.testFlag(Qt::Tool));
        // A small picture gets a window exactly its own size; a card without a picture gets a 1x1
        // window. The large picture's window is held within the screen's available area.
        if (c.client.isValid()) {
            QCOMPARE(shownSize, c.client);
        } else {
            const QSize screen = form.screen()->availableGeometry().size();
            QVERIFY2(shownSize.width() <= screen.width() && shownSize.height() <= screen.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(shownSize.width()).arg(shownSize.height())));
        }
        QCOMPARE(shownImage.isNull(), !c.picture.isValid());
        if (c.picture.isValid())
            QCOMPARE(shownImage.size(), c.picture);
        // Looking at it changes nothing.
        QCOMPARE(m_dm->KartTB.state(), State::Browse);
        form.close();
    }
}

// Checks that edits in the remarks window put the card into Edit without storing anything, so
// closing is refused, and that F2 then stores the remarks.
void TstKartForm::remarksPendWithTheCard()
{
    const int id = addCard(
        {{QStringLiteral("ADI"), QStringLiteral("Ali")}, {QStringLiteral("ISTIHBARAT"), QStringLiteral("eski")}});
    app::KartKaynak = QStringLiteral("ANA");
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QString shownText;
    whenModalShown([&](QWidget *w) {
        auto *remarks = qobject_cast<app::TIstihbaratForm *>(w);
        QVERIFY(remarks);
        QCOMPARE(remarks->windowTitle(), QStringLiteral("İstihbarat Bilgileri"));
        shownText = remarks->memo()->toPlainText();
        remarks->memo()->setFocus();
        remarks->memo()->moveCursor(QTextCursor::End);
        // Enter is the box's own: a new line.
        QTest::keyClick(remarks->memo(), Qt::Key_Return);
        typeText(remarks->memo(), QStringLiteral("yeni satır"));
        QTest::mouseClick(remarks->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form.remarksButton(), Qt::LeftButton);
    QCOMPARE(shownText, QStringLiteral("eski"));
    // After the remarks window closes, the card is in Edit with Save and Cancel on, while another
    // connection still reads the old remarks.
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    QVERIFY(enabled(form, Command::Save));
    QVERIFY(enabled(form, Command::Cancel));
    QCOMPARE(storedValue(id, QStringLiteral("ISTIHBARAT")).toString(), QStringLiteral("eski"));

    form.close();
    QVERIFY(form.isVisible());
    QCOMPARE(m_fx->shownTexts(), QStringList{"Lütfen Önce Kayıt İşlemini Tamamlayınız.."});
    pressKey(form, Qt::Key_F2);
    QCOMPARE(storedValue(id, QStringLiteral("ISTIHBARAT")).toString(), QStringLiteral("eski\nyeni satır"));
    form.close();
    QVERIFY(!form.isVisible());
    settings::IniFile ini;
    // Closing must also write the remarks window's section into Formlar.ini.
    QVERIFY(ini.load(settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini"))).ok());
    QVERIFY(ini.containsSection(QStringLiteral("İstihbarat Form")));
}

// Each row gives a column, a value the form warns about and a value it accepts.
void TstKartForm::numberWarningsNeverBlockStoring_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("right");
    QTest::newRow("T.C. Kimlik No") << u"TCKIMLIK"_qs << u"10000000147"_qs << u"10000000146"_qs;
    QTest::newRow("Vergi No") << u"VERGI_NO"_qs << u"2787324502"_qs << u"2787324501"_qs;
    QTest::newRow("IBAN") << u"HESAP_NO_1"_qs << u"TR33 0006 1005 1978 6457 8413 27"_qs
                          << u"TR33 0006 1005 1978 6457 8413 26"_qs;
    QTest::newRow("second IBAN") << u"HESAP_NO_2"_qs << u"TR3300061005"_qs << u"12345-678"_qs; // an old account number
}

// The warning beside a number field follows the field's value and never blocks storing: the wrong
// number is stored without any message box.
void TstKartForm::numberWarningsNeverBlockStoring()
{
    QFETCH(QString, column);
    QFETCH(QString, wrong);
    QFETCH(QString, right);
    // The wrong value is stored through addCard, not typed, so the warning must come from the
    // stored value alone.
    const int id = addCard({{u"ADI"_qs, u"Numara"_qs}, {column, wrong}});
    app::KartKaynak = u"ANA"_qs;
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QLabel *warning = form.numberWarning(column);
    QVERIFY(warning);
    // A stored wrong number shows its warning as the card opens.
    QTRY_VERIFY(warning->isVisible());
    QVERIFY(warning->styleSheet().contains(u"red"_qs));
    QVERIFY(!warning->toolTip().isEmpty());
    pressKey(form, Qt::Key_F4);
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    ui::DataTextBox *box = form.textBox(column);
    box->selectAll();
    // insert() replaces the selection as typing would, and the warning goes away with no other
    // step.
    box->insert(right);
    QVERIFY(!warning->isVisible());
    box->selectAll();
    box->insert(wrong);
    QVERIFY(warning->isVisible());
    // Stored all the same.
    pressKey(form, Qt::Key_F2);
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));
    QCOMPARE(m_dm->KartTB.state(), State::Browse);
    QCOMPARE(storedValue(id, column).toString(), wrong);
}

// Works the shared cut, copy and paste menu on a card's text box. Each action must go into the
// card's field the way typing does.
void TstKartForm::editMenuWorksThroughTheCard()
{
    const int id = addCard({{u"ADI"_qs, u"Çağlayan"_qs}});
    app::KartKaynak = u"ANA"_qs;
    app::SeciliKartID = QString::number(id);
    TKartForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ui::DataTextBox *box = form.textBox(u"ADI"_qs);
    QTRY_COMPARE(box->text(), u"Çağlayan"_qs);
    // Gives each caption with + for an enabled action and - for a disabled one, so one comparison
    // checks the order, the text and the states.
    auto captions = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            out << a->text() + (a->isEnabled() ? u"+"_qs : u"-"_qs);
        return out;
    };
    // With an empty clipboard and no selection, every item is off, paste included.
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(ui::EditMenu::create(box));
    QCOMPARE(captions(menu.get()), (QStringList{u"K&es-"_qs, u"&Kopyala-"_qs, u"&Yapıştır-"_qs, u"&Sil-"_qs}));

    // Selects four characters from index 4 of "Çağlayan", which is "ayan"; Kes, Kopyala and Sil
    // turn on, and paste stays off while the clipboard is empty.
    box->setSelection(4, 4); // "ayan"
    // A new menu is made after the selection changes, and the states are read from that new menu.
    menu.reset(ui::EditMenu::create(box));
    QCOMPARE(captions(menu.get()), (QStringList{u"K&es+"_qs, u"&Kopyala+"_qs, u"&Yapıştır-"_qs, u"&Sil+"_qs}));
    menu->findChild<QAction *>(u"KesItem"_qs)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"ayan"_qs);
    QCOMPARE(box->text(), u"Çağl"_qs);
    // Cutting is typing: the card is being edited and stores what the box holds.
    QCOMPARE(m_dm->KartTB.state(), State::Edit);
    // Moves the cursor to the end without selecting, so each paste adds to the end of the text.
    box->end(false);
    menu.reset(ui::EditMenu::create(box));
    menu->findChild<QAction *>(u"YapistirItem"_qs)->trigger();
    menu->findChild<QAction *>(u"YapistirItem"_qs)->trigger();
    // Two pastes of "ayan" after "Çağl" give "Çağlayanayan", which F2 then stores.
    QCOMPARE(box->text(), u"Çağlayanayan"_qs);
    pressKey(form, Qt::Key_F2);
    QCOMPARE(storedValue(id, u"ADI"_qs).toString(), u"Çağlayanayan"_qs);

    // The notes box has the same menu.
    std::unique_ptr<QMenu> memoMenu(ui::EditMenu::create(form.notesBox()));
    QCOMPARE(memoMenu->actions().size(), 4);
}

// QTEST_MAIN starts the application and runs every private slot. The .moc file is included because
// the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstKartForm)
#include "tst_kartform.moc"
