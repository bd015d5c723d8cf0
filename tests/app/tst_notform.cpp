// The notes page and the note window "Notlar" on the data module's NotlarTB against a real
// database: the new note and its desktop box, the two store checks in order, function keys with
// modifiers held, a pending note that survives closing the window, the empty page, deletion and
// opening from the grid, and "YENINOT" heard by a listener in another program.

#include "AppFixture.h"

#include "app/cards/NoteIcons.h"
#include "app/cards/NotesPage.h"
#include "app/cards/TNotForm.h"
#include "app/data/TDM.h"
#include "db/Statement.h"
#include "ui/CommandBar.h"
#include "ui/DataCheckBox.h"
#include "ui/DataComboBox.h"
#include "ui/DataMemo.h"
#include "ui/GridSortProxy.h"
#include "ui/ReadOnlyGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace lorvan;
using lorvan::app::NotesPage;
using lorvan::app::TDM;
using lorvan::app::TNotForm;
using Answer = lorvan::ui::MessageBox::Answer;

namespace {

// Sends the whole text as the text of a single key event, so the widget inserts it in one go
// without a key press for each character.
void typeText(QWidget *w, const QString &text)
{
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// One note row as read through a separate connection; durum is kept as a QVariant and read with
// toInt where it is compared.
struct StoredNote {
    QString konu;
    QString aciklama;
    QVariant durum;
};

} // namespace

class TstNotForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newNoteFromPage();
    void storeChecks_data();
    void storeChecks();
    void desktopBox_data();
    void desktopBox();
    void pendingNoteSurvivesClosing_data();
    void pendingNoteSurvivesClosing();
    void emptyPageDoesNothing();
    void gridOrderOpenAndDelete_data();
    void gridOrderOpenAndDelete();
    void newNoteAnnouncedToOtherProgram();

private:
    // Runs the action on the note window the page opens (modally) with click, then closes it
    // with "Kapat". Returns false when no note window came.
    bool withNoteWindow(QPushButton *click, const std::function<void(TNotForm &)> &action);
    bool withNoteWindow(const std::function<void()> &open, const std::function<void(TNotForm &)> &action);
    // What another program sees: a connection of its own.
    QList<StoredNote> storedNotes();
    void insertNote(const QString &konu, const QString &when, int durum);
    void reopenNotes();

    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    // Built on the data module, so cleanup resets it before m_dm.
    std::unique_ptr<NotesPage> m_page;
};

void TstNotForm::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    // Runs before the page is built, so the page starts on NotlarTB already open over the whole
    // table.
    reopenNotes();
    m_page = std::make_unique<NotesPage>(m_dm.get());
    m_page->resize(800, 500);
    m_page->show();
    // NotModu is static and outlives a test, so it is emptied here; the new-note test expects it
    // to be empty.
    TNotForm::NotModu.clear();
}

void TstNotForm::cleanup()
{
    m_page.reset();
    m_dm.reset();
    m_fx.reset();
}

void TstNotForm::reopenNotes()
{
    db::Dataset &notlar = m_dm->NotlarTB;
    // Closing and opening again rereads the table, which lets the page see rows inserted with
    // plain statements.
    notlar.close();
    notlar.setSelectSql(QStringLiteral("SELECT * FROM NOTLAR"));
    QVERIFY(notlar.open().ok());
}

void TstNotForm::insertNote(const QString &konu, const QString &when, int durum)
{
    // The generator supplies the id, while the date and subject go through Statement::quoted. Each
    // note gets the same text, so the tests tell notes apart by subject.
    db::Statement st(&m_dm->VMTS, QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KAYIT_TARIHI, DURUM, ACIKLAMA, KONU) "
                                                 "VALUES (GEN_ID(GEN_NOTLAR_ID, 1), %1, %2, 'metin', %3)")
                                      .arg(db::Statement::quoted(when))
                                      .arg(durum)
                                      .arg(db::Statement::quoted(konu)));
    QVERIFY(st.execute().ok());
    QVERIFY(m_dm->VMTS.commitRetaining().ok());
}

QList<StoredNote> TstNotForm::storedNotes()
{
    db::Connection other;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    // A failure comes back as one row whose subject names the failure, so any size or text
    // comparison fails and shows why.
    if (!other.open(p))
        return {{QStringLiteral("<no connection>"), {}, {}}};
    db::Transaction t(&other);
    // Ordered by id, so the list follows insertion order, not the date order the grid shows.
    db::Statement st(&t, QStringLiteral("SELECT KONU, ACIKLAMA, DURUM FROM NOTLAR ORDER BY NOTLAR_ID"));
    QList<StoredNote> out;
    if (!st.open())
        return {{QStringLiteral("<no select>"), {}, {}}};
    while (st.next())
        out.append({st.value(0).toString(), st.value(1).toString(), st.value(2)});
    return out;
}

bool TstNotForm::withNoteWindow(const std::function<void()> &open, const std::function<void(TNotForm &)> &action)
{
    bool came = false;
    // Gone with this call: a timer that found no window cannot fire later.
    QObject guard;
    // The zero-delay timer is queued before open(). When open() shows the window modally, the
    // timer fires inside that modal loop and finds the window as the active modal widget. Clicking
    // Close ends the loop, so open() returns.
    QTimer::singleShot(0, &guard, [&] {
        auto *form = qobject_cast<TNotForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        came = true;
        action(*form);
        // The action may already have closed the window itself, so Close is clicked only while it
        // is still shown.
        if (form->isVisible())
            QTest::mouseClick(form->commandBar()->button(ui::CommandBar::Command::Close), Qt::LeftButton);
    });
    open();
    // A window that never came leaves the timer nothing to do.
    QCoreApplication::processEvents();
    return came;
}

bool TstNotForm::withNoteWindow(QPushButton *click, const std::function<void(TNotForm &)> &action)
{
    return withNoteWindow([click] { QTest::mouseClick(click, Qt::LeftButton); }, action);
}

void TstNotForm::newNoteFromPage()
{
    QCOMPARE(m_page->yeniButton()->text(), QStringLiteral("Yeni Not"));
    QCOMPARE(m_page->silButton()->text(), QStringLiteral("Notu Sil"));
    QCOMPARE(m_page->acButton()->text(), QStringLiteral("Notu Aç"));
    // A new note opens in Insert state with both fields empty, the desktop box ticked, five fixed
    // subjects offered and the focus in the subject box, which may sit on the editable combo or on
    // its line edit.
    QVERIFY(withNoteWindow(m_page->yeniButton(), [&](TNotForm &form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Notlar"));
        QVERIFY(TNotForm::NotModu.isEmpty());
        QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Insert);
        QCOMPARE(form.konuBox()->currentText(), QString());
        QCOMPARE(form.notBox()->toPlainText(), QString());
        QVERIFY(form.masaustuBox()->isChecked());
        QCOMPARE(form.konuBox()->items(),
                 (QStringList{"Randevu", "Telefon Görüşmesi", "Toplantı", "Özel Not", "Diğer"}));
        QWidget *focus = form.focusWidget();
        QVERIFY(focus == form.konuBox() || focus == form.konuBox()->lineEdit());
        // While editing, F1 and F3 are off and F2 and F6 on.
        auto *bar = form.commandBar();
        QVERIFY(!bar->button(ui::CommandBar::Command::New)->isEnabled());
        QVERIFY(!bar->button(ui::CommandBar::Command::Delete)->isEnabled());
        QVERIFY(bar->button(ui::CommandBar::Command::Save)->isEnabled());
        QVERIFY(bar->button(ui::CommandBar::Command::Cancel)->isEnabled());
        // With NoFocus the Save button never takes the keyboard focus when clicked, so the focus
        // stays in the field being edited.
        QCOMPARE(bar->button(ui::CommandBar::Command::Save)->focusPolicy(), Qt::NoFocus);
    }));
}

void TstNotForm::storeChecks_data()
{
    QTest::addColumn<QString>("konu");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("stored");

    const QStringList noKonu{"Lütfen Konu yazınız.."};
    const QStringList noNote{"Lütfen Notunuzu yazınız.."};
    // Subject is checked before text, so with both empty only the subject message appears.
    QTest::newRow("both empty: only the subject is asked for") << QString() << QString() << 0 << noKonu << false;
    // A subject of only blanks and a tab counts as empty, just as a text of blanks and line breaks
    // does in the next rows.
    QTest::newRow("subject of blanks and a tab")
        << QStringLiteral("  \t ") << QStringLiteral("Yarın ara") << 0 << noKonu << false;
    QTest::newRow("subject, no text") << QStringLiteral("Randevu") << QString() << 0 << noNote << false;
    QTest::newRow("subject, text of blanks and lines")
        << QStringLiteral("Randevu") << QStringLiteral(" \n \n") << 0 << noNote << false;
    // A subject outside the five offered items is accepted, since the box takes typed text.
    QTest::newRow("a subject of the user's own")
        << QStringLiteral("Şirket İşleri") << QStringLiteral("Çağrı: ödeme") << 0 << QStringList() << true;
    // F2 still stores while Ctrl, or Shift and Alt together, are held.
    QTest::newRow("Ctrl+F2 stores") << QStringLiteral("Toplantı") << QStringLiteral("Salı 10:00")
                                    << int(Qt::ControlModifier) << QStringList() << true;
    QTest::newRow("Shift+Alt+F2 stores") << QStringLiteral("Diğer") << QStringLiteral("Not")
                                         << int(Qt::ShiftModifier | Qt::AltModifier) << QStringList() << true;
}

void TstNotForm::storeChecks()
{
    QFETCH(QString, konu);
    QFETCH(QString, note);
    QFETCH(int, modifiers);
    QFETCH(QStringList, messages);
    QFETCH(bool, stored);

    QVERIFY(withNoteWindow(m_page->yeniButton(), [&](TNotForm &form) {
        // Nothing is typed for an empty value, leaving the field as the new note set it.
        if (!konu.isEmpty())
            typeText(form.konuBox()->lineEdit(), konu);
        if (!note.isEmpty())
            typeText(form.notBox(), note);
        // F2 is the store key; it is sent to the note box, which holds the focus after typing.
        QTest::keyClick(form.notBox(), Qt::Key_F2, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_fx->shownTexts(), messages);
        if (!messages.isEmpty()) {
            // Each refusal is shown under the warning title.
            QCOMPARE(m_fx->shown.first().title, QStringLiteral(".:: ! ::."));
            // Refused: still in editing with what was typed.
            QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Insert);
            QCOMPARE(form.konuBox()->currentText(), konu);
            QCOMPARE(form.notBox()->toPlainText(), note);
        } else {
            QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Browse);
        }
    }));
    const QList<StoredNote> notes = storedNotes();
    // Read through the other connection, so a stored note must also be committed.
    QCOMPARE(notes.size(), stored ? 1 : 0);
    if (stored) {
        QCOMPARE(notes.first().konu, konu);
        QCOMPARE(notes.first().aciklama, note);
    }
}

void TstNotForm::desktopBox_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<int>("durum");
    QTest::addColumn<bool>("sticky");
    // A ticked box stores durum 0 and shows the sticky icon; a cleared box stores 1 and shows the
    // document icon.
    QTest::newRow("ticked as it starts") << false << 0 << true;
    QTest::newRow("cleared before storing") << true << 1 << false;
}

void TstNotForm::desktopBox()
{
    QFETCH(bool, clear);
    QFETCH(int, durum);
    QFETCH(bool, sticky);

    QVERIFY(withNoteWindow(m_page->yeniButton(), [&](TNotForm &form) {
        typeText(form.konuBox()->lineEdit(), QStringLiteral("Telefon Görüşmesi"));
        typeText(form.notBox(), QStringLiteral("Ayşe Hanım aranacak"));
        if (clear) {
            // Space toggles the check box that has the key event.
            QTest::keyClick(form.masaustuBox(), Qt::Key_Space);
            QVERIFY(!form.masaustuBox()->isChecked());
        }
        // This time F2 is pressed in the subject box, showing that the store key works from there
        // too.
        QTest::keyClick(form.konuBox()->lineEdit(), Qt::Key_F2);
    }));
    QVERIFY(m_fx->shown.isEmpty());
    const QList<StoredNote> notes = storedNotes();
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().durum.toInt(), durum);

    const QAbstractItemModel *shown = m_page->grid()->view()->model();
    QCOMPARE(shown->rowCount(), 1);
    // Icons are compared by cacheKey, which matches only when the shown icon carries the same data
    // as the one from NoteIcons.
    const auto icon = shown->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon expected = sticky ? app::NoteIcons::sticky() : app::NoteIcons::document();
    QCOMPARE(icon.cacheKey(), expected.cacheKey());
    // Column 2 of the grid holds the subject.
    QCOMPARE(shown->index(0, 2).data().toString(), QStringLiteral("Telefon Görüşmesi"));

    // A stored note opened again shows its box as stored.
    QVERIFY(withNoteWindow(m_page->acButton(), [&](TNotForm &form) {
        QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Browse);
        QCOMPARE(form.masaustuBox()->isChecked(), !clear);
    }));
}

void TstNotForm::pendingNoteSurvivesClosing_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<int>("storedCount");
    QTest::newRow("F2 stores it the next time") << true << 1;
    QTest::newRow("F6 drops it the next time") << false << 0;
}

void TstNotForm::pendingNoteSurvivesClosing()
{
    QFETCH(bool, store);
    QFETCH(int, storedCount);

    QVERIFY(withNoteWindow(m_page->yeniButton(), [&](TNotForm &form) {
        typeText(form.konuBox()->lineEdit(), QStringLiteral("Yarım kalan"));
        typeText(form.notBox(), QStringLiteral("İlk satır"));
    }));
    // "Kapat" neither stored nor dropped it.
    QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Insert);
    QVERIFY(storedNotes().isEmpty());
    QVERIFY(m_fx->shown.isEmpty());

    // "Yeni Not" again brings back the unfinished note instead of a fresh one.
    QVERIFY(withNoteWindow(m_page->yeniButton(), [&](TNotForm &form) {
        QCOMPARE(form.konuBox()->currentText(), QStringLiteral("Yarım kalan"));
        QCOMPARE(form.notBox()->toPlainText(), QStringLiteral("İlk satır"));
        // All four commands are offered until the state changes; F1 and F3 do nothing now.
        QTest::keyClick(form.notBox(), Qt::Key_F1);
        QTest::keyClick(form.notBox(), Qt::Key_F3);
        QCOMPARE(form.konuBox()->currentText(), QStringLiteral("Yarım kalan"));
        QVERIFY(m_fx->shown.isEmpty());
        if (store) {
            QTest::keyClick(form.notBox(), Qt::Key_F2);
        } else {
            // F6 asks for confirmation first; the queued Yes lets it drop the note.
            m_fx->answers << Answer::Yes;
            QTest::keyClick(form.notBox(), Qt::Key_F6);
            QCOMPARE(m_fx->shownTexts(), QStringList{"Kayıt İşleminden Vazgeçmek İstediğinizden Emin misiniz ?"});
        }
        QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Browse);
    }));
    // Storing leaves one row and dropping leaves none, checked through the other connection.
    QCOMPARE(storedNotes().size(), storedCount);
}

void TstNotForm::emptyPageDoesNothing()
{
    // The grid shows its empty-page text, so Aç, Sil and clicks on the grid open no window and ask
    // nothing.
    QVERIFY(m_page->grid()->showsEmptyText());
    QVERIFY(!withNoteWindow(m_page->acButton(), [](TNotForm &) {}));
    QVERIFY(!withNoteWindow(m_page->silButton(), [](TNotForm &) {}));
    QTableView *view = m_page->grid()->view();
    QVERIFY(!withNoteWindow(
        [view] {
            // A single click then a double click, as a user gives them, at a point where the first
            // row would be.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        },
        [](TNotForm &) {}));
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Browse);
}

void TstNotForm::gridOrderOpenAndDelete_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("left");
    // Listed in insertion order because storedNotes orders by id; deleting the middle note removes
    // Ortada.
    const QStringList all{"Sonra", "Önce", "Ortada"};
    const QStringList deleted{"Sonra", "Önce"};
    QTest::newRow("Notu Sil, Evet deletes the clicked note") << false << Answer::Yes << deleted;
    QTest::newRow("Notu Sil, Hayır keeps it") << false << Answer::No << all;
    QTest::newRow("F3 in the window, Evet") << true << Answer::Yes << deleted;
    QTest::newRow("F3 in the window, Hayır") << true << Answer::No << all;
}

void TstNotForm::gridOrderOpenAndDelete()
{
    QFETCH(bool, inWindow);
    QFETCH(Answer, answer);
    QFETCH(QStringList, left);

    // Stored out of date order: the grid shows them by date.
    insertNote(QStringLiteral("Sonra"), QStringLiteral("2026-03-01 09:30:00"), 0);
    insertNote(QStringLiteral("Önce"), QStringLiteral("2025-12-31 23:59:00"), 1);
    insertNote(QStringLiteral("Ortada"), QStringLiteral("2026-01-15 12:00:00"), 0);
    // The page sees rows added by statements only after the dataset is read again.
    reopenNotes();
    QTableView *view = m_page->grid()->view();
    QStringList order;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        order << view->model()->index(r, 2).data().toString();
    QCOMPARE(order, (QStringList{"Önce", "Ortada", "Sonra"}));
    // Column 1 is the date and column 3 the note text.
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tarih"));
    QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Not"));

    // A double click on the middle row opens the window on that note.
    const QRect cell = view->visualRect(view->model()->index(1, 2));
    // A user's double click: press and release, then the second press arrives as the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(withNoteWindow([&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center()); },
                           [&](TNotForm &form) {
                               QCOMPARE(form.konuBox()->currentText(), QStringLiteral("Ortada"));
                               // A note opened from the grid starts in Browse, not in editing.
                               QCOMPARE(m_dm->NotlarTB.state(), db::Dataset::State::Browse);
                           }));

    // Queued before either path, since both ask the same question and take this reply.
    m_fx->answers << answer;
    if (inWindow) {
        // The double click left Ortada as the current row, so Aç opens that same note, and F3
        // deletes it from inside the window.
        QVERIFY(withNoteWindow(m_page->acButton(), [](TNotForm &form) {
            QCOMPARE(form.konuBox()->currentText(), QStringLiteral("Ortada"));
            QTest::keyClick(form.notBox(), Qt::Key_F3);
        }));
    } else {
        QTest::mouseClick(m_page->silButton(), Qt::LeftButton);
    }
    // The delete question is the same whether it comes from the page or the window.
    QCOMPARE(m_fx->shownTexts(), QStringList{"Bu Kaydı Silmek İstediğinizden Emin misiniz ?"});
    QStringList stored;
    for (const StoredNote &n : storedNotes())
        stored << n.konu;
    QCOMPARE(stored, left);
}

void TstNotForm::newNoteAnnouncedToOtherProgram()
{
    QProcess peer;
    // DB_PEER_PATH is a build-time path to the listener program; it gets the build folder and this
    // test's database path.
    peer.setProgram(QStringLiteral(DB_PEER_PATH));
    peer.setArguments({test::buildProgramFolder(), m_fx->folder.databasePath()});
    peer.start();
    QVERIFY(peer.waitForStarted());
    // Polls in 100 ms waits until a whole line arrives. On timeout or peer exit it returns a
    // marker carrying the peer's error output, so the comparison shows why.
    auto readLine = [&peer](int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!peer.canReadLine()) {
            if (timer.elapsed() > timeoutMs || peer.state() == QProcess::NotRunning)
                return QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(peer.readAllStandardError()));
            peer.waitForReadyRead(100);
        }
        return QString::fromUtf8(peer.readLine()).trimmed();
    };
    // The peer prints ready once it is listening, allowing up to 15 seconds for start-up.
    QCOMPARE(readLine(15000), QStringLiteral("ready"));
    // The listener's first delivery only sets its baseline.
    QTest::qWait(300);

    QVERIFY(withNoteWindow(m_page->yeniButton(), [&](TNotForm &form) {
        QVERIFY(form.masaustuBox()->isChecked());
        typeText(form.konuBox()->lineEdit(), QStringLiteral("Masaüstü notu"));
        typeText(form.notBox(), QStringLiteral("Görünsün"));
        QTest::keyClick(form.notBox(), Qt::Key_F2);
    }));
    QCOMPARE(storedNotes().size(), 1);
    // The note was stored with the desktop box ticked (durum 0), and the peer then reports the
    // YENINOT event with count 1.
    QCOMPARE(storedNotes().first().durum.toInt(), 0);
    QCOMPARE(readLine(15000), QStringLiteral("event YENINOT 1"));

    // Asks the peer to end and kills it if it has not finished within ten seconds.
    peer.write("quit\n");
    if (!peer.waitForFinished(10000))
        peer.kill();
}

QTEST_MAIN(TstNotForm)
#include "tst_notform.moc"
