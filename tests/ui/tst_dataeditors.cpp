// The data-aware editors against a real database: showing the current row, typing that starts
// editing and hands the value over at once, refused values that keep the typed text, the date
// box with its calendar, check box, radio pair, drop-downs and the picture box with its commands.

#include "EditorTestBase.h"

#include "core/Clock.h"
#include "ui/CalendarPopup.h"
#include "ui/DataCheckBox.h"
#include "ui/DataComboBox.h"
#include "ui/DataDateBox.h"
#include "ui/DataMemo.h"
#include "ui/DataPictureBox.h"
#include "ui/DataRadioGroup.h"
#include "ui/DataTextBox.h"
#include "ui/FieldLink.h"
#include "ui/FileChooser.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace lorvan;
using lorvan::db::Dataset;
using lorvan::test::MessageLog;

namespace {

void typeText(QWidget *w, const QString &text)
{
    // One event for the whole text: Qt Test's keyClicks refuses letters outside Latin-1.
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// Encodes a 7x5 red picture in the given Qt format. pictureBoxShows and pictureCommands expect 7x5
// back after decoding.
QByteArray encoded(const char *format)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt reads GIF but does not write it: a 2x3 picture made by hand.
QByteArray gifBytes()
{
    static const unsigned char gif[] = {'G', 'I',  'F', '8', '9', 'a', 2,    0,    3,    0,    0x80, 0,
                                        0,   0xff, 0,   0,   0,   0,   0xff, ',',  0,    0,    0,    0,
                                        2,   0,    3,   0,   0,   2,   3,    0x84, 0x8f, 0x50, 0,    ';'};
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

} // namespace

class TstDataEditors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void textBoxFollowsRowAndHandsTyping();
    void typingIntoEmptySetStartsNewRow();
    void refusedValueKeepsText_data();
    void refusedValueKeepsText();
    void dateBox_data();
    void dateBox();
    void calendarPopup();
    void checkBox_data();
    void checkBox();
    void radioPair_data();
    void radioPair();
    void dropDownFedByDataset();
    void freeDropDownTakesTypedText();
    void pictureBoxShows_data();
    void pictureBoxShows();
    void pictureCommands();

private:
    test::EditorDatabase m_db;
};

void TstDataEditors::initTestCase() { QVERIFY(m_db.create(QStringLiteral("editors"))); }

void TstDataEditors::init()
{
    // Each test starts from empty tables and a reset clock; calendarPopup fixes the clock.
    m_db.wipe();
    Clock::reset();
}

void TstDataEditors::textBoxFollowsRowAndHandsTyping()
{
    m_db.addKart({{QStringLiteral("ADI"), QStringLiteral("Ayşe")}});
    m_db.addKart({{QStringLiteral("ADI"), QStringLiteral("Çağrı")}});
    auto kart = m_db.kart();
    ui::DataTextBox box;
    box.bind(kart.get(), QStringLiteral("ADI"));
    // A box bound to a closed dataset shows nothing.
    QCOMPARE(box.text(), QString());
    QVERIFY(kart->open().ok());
    QCOMPARE(box.text(), QStringLiteral("Ayşe"));
    kart->next();
    QCOMPARE(box.text(), QStringLiteral("Çağrı"));
    QCOMPARE(kart->state(), Dataset::State::Browse);

    // Typing at the end puts the dataset into Edit and hands the field the whole new text at once,
    // without waiting for focus to leave.
    box.setCursorPosition(box.text().size());
    typeText(&box, QStringLiteral("ğ"));
    QCOMPARE(kart->state(), Dataset::State::Edit);
    QCOMPARE(kart->field(QStringLiteral("ADI")).toString(), QStringLiteral("Çağrığ"));

    // A value set by someone else (another editor, a default) shows at once.
    QVERIFY(kart->setField(QStringLiteral("ADI"), QStringLiteral("Şule")).ok());
    QCOMPARE(box.text(), QStringLiteral("Şule"));

    // cancel brings the row's stored value back into the box.
    kart->cancel();
    QCOMPARE(box.text(), QStringLiteral("Çağrı"));

    // Emptying the box leaves the column without a value.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    // An emptied box hands null rather than an empty string, and the count confirms the null
    // reached the table.
    QVERIFY(kart->field(QStringLiteral("ADI")).isNull());
    QVERIFY(kart->post().ok());
    QVERIFY(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE ADI IS NULL")).toInt() == 1);

    kart->close();
    QCOMPARE(box.text(), QString());
    // A closed dataset takes nothing: what is typed does not stay in the box.
    typeText(&box, QStringLiteral("x"));
    QCOMPARE(box.text(), QString());
}

void TstDataEditors::typingIntoEmptySetStartsNewRow()
{
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    ui::DataMemo memo;
    memo.bind(kart.get(), QStringLiteral("NOTLAR"));
    typeText(&memo, QStringLiteral("İlk satır"));
    QCOMPARE(kart->state(), Dataset::State::Insert);
    QCOMPARE(kart->field(QStringLiteral("NOTLAR")).toString(), QStringLiteral("İlk satır"));
    QVERIFY(kart->post().ok());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 1);
}

void TstDataEditors::refusedValueKeepsText_data()
{
    QTest::addColumn<bool>("memo");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("longer than the column") << false << "ADI" << QString(63, QLatin1Char('a')) << "en fazla 60";
    QTest::newRow("outside the code page") << false << "SOYADI" << QStringLiteral("Жуков") << "SOYADI";
    QTest::newRow("outside the code page, memo") << true << "NOTLAR" << QStringLiteral("not ✓") << "NOTLAR";
}

void TstDataEditors::refusedValueKeepsText()
{
    QFETCH(bool, memo);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, messagePart);

    // The row starts with a stored value. clear then hands "no value", so the dataset is in Edit
    // with an accepted null before any typing.
    m_db.addKart({{field, QStringLiteral("eski")}});
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    QWidget window;
    QWidget *editor = nullptr;
    ui::FieldLink *link = nullptr;
    if (memo) {
        auto *m = new ui::DataMemo(&window);
        m->bind(kart.get(), field);
        m->clear(); // hands "no value", accepted
        editor = m;
        link = m->link();
    } else {
        auto *b = new ui::DataTextBox(&window);
        b->bind(kart.get(), field);
        b->clear();
        editor = b;
        link = b->link();
    }
    // Created after clear, so only refusals raised while typing are counted.
    MessageLog log;
    // Typed one character at a time: the limit is passed on the way, and reported once.
    for (const QChar c : typed)
        typeText(editor, QString(c));
    const QString shown =
        memo ? static_cast<ui::DataMemo *>(editor)->toPlainText() : static_cast<ui::DataTextBox *>(editor)->text();
    // The refused text stays shown in full, the link is marked refused, and the field does not
    // take the typed text.
    QCOMPARE(shown, typed);
    QCOMPARE(log.shown.size(), 1);
    QVERIFY2(log.shown.first().text.contains(messagePart), qPrintable(log.shown.first().text));
    QVERIFY(link->isRefused());
    QCOMPARE(kart->state(), Dataset::State::Edit);
    QVERIFY(kart->field(field).toString() != typed);

    // Before a store the window offers the shown values again: still refused, nothing stored.
    QVERIFY(!ui::FieldLink::handAll(&window).ok());
    // handAll shows the message again, so the count goes from 1 to 2.
    QCOMPARE(log.shown.size(), 2);

    // Correcting the text is accepted.
    if (memo)
        static_cast<ui::DataMemo *>(editor)->setPlainText(QStringLiteral("düz"));
    else
        static_cast<ui::DataTextBox *>(editor)->setText(QString());
    if (!memo)
        typeText(editor, QStringLiteral("düz"));
    // After the correction the link no longer counts as refused, and handAll stores the text.
    QVERIFY(!link->isRefused());
    QVERIFY(ui::FieldLink::handAll(&window).ok());
    QCOMPARE(kart->field(field).toString(), QStringLiteral("düz"));
}

void TstDataEditors::dateBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("whole date") << "24.05.1980" << QDate(1980, 5, 24) << false;
    QTest::newRow("short form") << "1.2.1975" << QDate(1975, 2, 1) << false;
    QTest::newRow("emptied") << "" << QDate() << false;
    QTest::newRow("no such day") << "31.02.2020" << QDate(1970, 1, 1) << true;
    QTest::newRow("letters") << "dün" << QDate(1970, 1, 1) << true;
}

void TstDataEditors::dateBox()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QFETCH(bool, invalid);

    // The stored value is a date time at midnight; the box shows only the date, as 01.01.1970.
    m_db.addKart({{QStringLiteral("DOGUM_TARIHI"), QDateTime(QDate(1970, 1, 1), QTime(0, 0))}});
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    ui::DataDateBox box;
    box.bind(kart.get(), QStringLiteral("DOGUM_TARIHI"));
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("01.01.1970"));

    MessageLog log;
    box.lineEdit()->selectAll();
    if (!typed.isEmpty())
        typeText(box.lineEdit(), typed);
    else
        QTest::keyClick(box.lineEdit(), Qt::Key_Delete);
    // editingFinished is emitted by hand, so the box checks the text as it would when the user
    // leaves it.
    emit box.lineEdit()->editingFinished();

    QCOMPARE(kart->state(), Dataset::State::Edit);
    // Even a refused date stays in the box exactly as typed.
    QCOMPARE(box.lineEdit()->text(), typed);
    if (invalid) {
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Geçersiz Tarih")});
        // handAll refuses as well, and the field still holds the date stored by addKart.
        QVERIFY(!ui::FieldLink::handAll(&box).ok());
        QCOMPARE(kart->field(QStringLiteral("DOGUM_TARIHI")).toDateTime().date(), stored);
        return;
    }
    QVERIFY(log.shown.isEmpty());
    QVERIFY(kart->post().ok());
    const QVariant back = m_db.scalar(QStringLiteral("SELECT DOGUM_TARIHI FROM KART"));
    QCOMPARE(back.toDateTime().date(), stored);
}

void TstDataEditors::calendarPopup()
{
    // With the field empty, the calendar opens on the clock's today, which is fixed here to
    // 13.12.2026.
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    m_db.addKart({{QStringLiteral("ADI"), QStringLiteral("x")}});
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    ui::DataDateBox box;
    box.bind(kart.get(), QStringLiteral("DOGUM_TARIHI"));
    box.show();
    box.showPopup();
    ui::CalendarPopup *popup = box.popup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->calendar()->selectedDate(), QDate(2026, 12, 13));

    // The header row of the month view holds the day names, Monday first.
    auto *view = popup->calendar()->findChild<QTableView *>();
    QVERIFY(view);
    QStringList names;
    for (int c = 0; c < 7; ++c)
        names << view->model()->data(view->model()->index(0, c)).toString();
    QCOMPARE(names, (QStringList{"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"}));

    QCOMPARE(popup->todayButton()->text(), QStringLiteral("Bugün"));
    // The today button closes the popup and hands the clock's date to both the box and the field.
    QTest::mouseClick(popup->todayButton(), Qt::LeftButton);
    QVERIFY(!popup->isVisible());
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("13.12.2026"));
    QCOMPARE(kart->field(QStringLiteral("DOGUM_TARIHI")).toDateTime().date(), QDate(2026, 12, 13));

    box.showPopup();
    QCOMPARE(popup->clearButton()->text(), QStringLiteral("Temizle"));
    // The clear button empties the box and leaves the field null.
    QTest::mouseClick(popup->clearButton(), Qt::LeftButton);
    QCOMPARE(box.lineEdit()->text(), QString());
    QVERIFY(kart->field(QStringLiteral("DOGUM_TARIHI")).isNull());

    box.showPopup();
    // A clicked day is handed to the field immediately.
    emit popup->calendar()->clicked(QDate(2001, 3, 4));
    QCOMPARE(kart->field(QStringLiteral("DOGUM_TARIHI")).toDateTime().date(), QDate(2001, 3, 4));

    // A read-only box opens no calendar.
    box.setReadOnly(true);
    box.showPopup();
    QVERIFY(!popup->isVisible());
}

void TstDataEditors::checkBox_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("0 is ticked") << QVariant(0) << true;
    QTest::newRow("1 is cleared") << QVariant(1) << false;
    QTest::newRow("no value is cleared") << QVariant() << false;
    QTest::newRow("other value is cleared") << QVariant(7) << false;
}

void TstDataEditors::checkBox()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, ticked);

    auto notlar = m_db.notlar();
    QVERIFY(notlar->open().ok());
    QVERIFY(notlar->append().ok());
    QVERIFY(notlar->setField(QStringLiteral("KONU"), QStringLiteral("k")).ok());
    QVERIFY(notlar->setField(QStringLiteral("DURUM"), stored).ok());
    QVERIFY(notlar->post().ok());

    ui::DataCheckBox box(QStringLiteral("Masaüstünde göster"));
    box.setValues(0, 1);
    box.bind(notlar.get(), QStringLiteral("DURUM"));
    QCOMPARE(box.isChecked(), ticked);

    // adjustSize gives the box a real size, so the click at its centre lands on it.
    box.adjustSize();
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(notlar->state(), Dataset::State::Edit);
    QCOMPARE(notlar->field(QStringLiteral("DURUM")).toInt(), ticked ? 1 : 0);
    QVERIFY(notlar->post().ok());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT DURUM FROM NOTLAR")).toInt(), ticked ? 1 : 0);
}

void TstDataEditors::radioPair_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("selected");
    QTest::newRow("S") << QVariant("S") << "rbSahis";
    QTest::newRow("F") << QVariant("F") << "rbFirma";
    QTest::newRow("other") << QVariant("X") << "";
    QTest::newRow("none") << QVariant() << "";
}

void TstDataEditors::radioPair()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, selected);

    m_db.addKart({{QStringLiteral("FIRMA_SAHIS"), stored}});
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    ui::DataRadioGroup pair;
    QRadioButton *sahis = pair.addButton(QStringLiteral("Şahıs"), QStringLiteral("S"), QStringLiteral("rbSahis"));
    QRadioButton *firma = pair.addButton(QStringLiteral("Firma"), QStringLiteral("F"), QStringLiteral("rbFirma"));
    pair.bind(kart.get(), QStringLiteral("FIRMA_SAHIS"));
    QCOMPARE(pair.checkedButton() ? pair.checkedButton()->objectName() : QString(), selected);
    // Exactly one button is checked for S or F, and none for any other value.
    QCOMPARE(sahis->isChecked() + firma->isChecked(), selected.isEmpty() ? 0 : 1);

    QTest::mouseClick(firma, Qt::LeftButton);
    QCOMPARE(kart->field(QStringLiteral("FIRMA_SAHIS")).toString(), QStringLiteral("F"));
    QTest::mouseClick(sahis, Qt::LeftButton);
    QCOMPARE(kart->field(QStringLiteral("FIRMA_SAHIS")).toString(), QStringLiteral("S"));
    QVERIFY(kart->post().ok());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT FIRMA_SAHIS FROM KART")).toString(), QStringLiteral("S"));
}

void TstDataEditors::dropDownFedByDataset()
{
    m_db.addGrup(QStringLiteral("Müşteri"));
    m_db.addGrup(QStringLiteral("Aile"));
    m_db.addKart({{QStringLiteral("GRUP"), QStringLiteral("Eski Grup")}});
    auto kart = m_db.kart();
    auto grup = m_db.grup();
    QVERIFY(kart->open().ok());
    QVERIFY(grup->open().ok());

    ui::DataComboBox combo;
    combo.setObjectName(QStringLiteral("cbGrup"));
    combo.setListCaption(QStringLiteral("Gruplar"));
    // List-only makes the line edit read-only, but the bound value is still shown when it is not
    // in the list.
    combo.setListOnly(true);
    combo.setListSource(grup.get(), QStringLiteral("GRUP_ADI"));
    combo.bind(kart.get(), QStringLiteral("GRUP"));
    QCOMPARE(combo.items(), (QStringList{"Müşteri", "Aile"}));
    QCOMPARE(combo.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gruplar"));
    // The card keeps a name no longer among the groups, and shows it.
    QCOMPARE(combo.currentText(), QStringLiteral("Eski Grup"));
    QVERIFY(combo.lineEdit()->isReadOnly());

    // A group stored elsewhere joins the list; one still being typed does not.
    QVERIFY(grup->append().ok());
    QVERIFY(grup->setField(QStringLiteral("GRUP_ADI"), QStringLiteral("Aile")).ok());
    // Still two items while the new group is unposted. After post the duplicate name is kept as a
    // third item.
    QCOMPARE(combo.items().size(), 2);
    QVERIFY(grup->post().ok());
    QCOMPARE(combo.items(), (QStringList{"Müşteri", "Aile", "Aile"}));
    QCOMPARE(combo.currentText(), QStringLiteral("Eski Grup"));

    // Picking an item hands it to the card and puts the card in Edit.
    emit combo.textActivated(QStringLiteral("Müşteri"));
    QCOMPARE(kart->state(), Dataset::State::Edit);
    QCOMPARE(kart->field(QStringLiteral("GRUP")).toString(), QStringLiteral("Müşteri"));

    // Closing the list source empties the items, but the shown value stays.
    grup->close();
    QVERIFY(combo.items().isEmpty());
    QCOMPARE(combo.currentText(), QStringLiteral("Müşteri"));
}

void TstDataEditors::freeDropDownTakesTypedText()
{
    auto notlar = m_db.notlar();
    QVERIFY(notlar->open().ok());
    QVERIFY(notlar->append().ok());
    ui::DataComboBox combo;
    const QStringList subjects{"Randevu", "Telefon Görüşmesi", "Toplantı", "Özel Not", "Diğer"};
    combo.setItems(subjects);
    combo.bind(notlar.get(), QStringLiteral("KONU"));
    QCOMPARE(combo.currentText(), QString());
    typeText(combo.lineEdit(), QStringLiteral("Şirket gezisi"));
    QCOMPARE(notlar->field(QStringLiteral("KONU")).toString(), QStringLiteral("Şirket gezisi"));
    // Clears the current item first, so only the activation hands "Toplantı".
    combo.setCurrentIndex(-1);
    emit combo.textActivated(QStringLiteral("Toplantı"));
    QCOMPARE(notlar->field(QStringLiteral("KONU")).toString(), QStringLiteral("Toplantı"));
    QCOMPARE(combo.items(), subjects);
}

void TstDataEditors::pictureBoxShows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << encoded("PNG") << QSize(7, 5);
    QTest::newRow("JPEG") << encoded("JPEG") << QSize(7, 5);
    QTest::newRow("BMP") << encoded("BMP") << QSize(7, 5);
    QTest::newRow("GIF") << gifBytes() << QSize(2, 3);
    QTest::newRow("no picture") << QByteArray("%PDF-1.4 not an image") << QSize();
    QTest::newRow("cut-off PNG") << encoded("PNG").left(40) << QSize();
    QTest::newRow("PNG header claiming a huge size")
        << QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000ffff0000ffff0806000000") << QSize();
}

void TstDataEditors::pictureBoxShows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    m_db.addKart({{QStringLiteral("KART_RESMI"), bytes}});
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    ui::DataPictureBox box;
    box.setEmptyText(QStringLiteral("Kart Resmi"));
    box.bind(kart.get(), QStringLiteral("KART_RESMI"));
    QCOMPARE(box.bytes(), bytes);
    // Bytes that do not decode are kept unchanged, but they give a 0x0 image and disable Save As.
    QCOMPARE(box.image().size(), size.isValid() ? size : QSize(0, 0));
    QCOMPARE(box.saveAsAction()->isEnabled(), size.isValid());
    box.resize(80, 80);
    box.grab(); // painting either kind must not fail
}

void TstDataEditors::pictureCommands()
{
    QTemporaryDir dir;
    const QByteArray jpeg = encoded("JPEG");
    const QString jpegPath = dir.filePath(QStringLiteral("foto.jpg"));
    {
        QFile f(jpegPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
    }
    const QString textPath = dir.filePath(QStringLiteral("yazi.jpg"));
    {
        QFile f(textPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bu bir resim değil");
    }
    m_db.addKart({{QStringLiteral("ADI"), QStringLiteral("resimsiz")}});
    auto kart = m_db.kart();
    QVERIFY(kart->open().ok());
    ui::DataPictureBox box;
    box.bind(kart.get(), QStringLiteral("KART_RESMI"));
    // The menu's action captions, with their mnemonics, in order.
    const QStringList captions{"K&es", "&Kopyala", "&Yapıştır", "&Sil", "&Yükle...", "&Farklı Kaydet..."};
    QStringList shown;
    for (QAction *a : box.menu()->actions())
        shown << a->text();
    QCOMPARE(shown, captions);

    QString answer;
    ui::FileChooser::setResponder([&answer](const ui::FileChooser::Request &) { return answer; });
    MessageLog log;

    // A file that is no picture is refused and changes nothing.
    answer = textPath;
    box.load();
    QCOMPARE(log.shown.size(), 1);
    // The refused load leaves the dataset in Browse; only the one message shows.
    QCOMPARE(kart->state(), Dataset::State::Browse);

    // A loaded picture goes to the row as its own bytes, and the card is being edited.
    answer = jpegPath;
    box.load();
    QCOMPARE(kart->state(), Dataset::State::Edit);
    QCOMPARE(kart->field(QStringLiteral("KART_RESMI")).toByteArray(), jpeg);

    // Saved as it is, and an ordinary reader opens it.
    answer = dir.filePath(QStringLiteral("kopya"));
    box.saveAs();
    QFile saved(dir.filePath(QStringLiteral("kopya.jpg")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), jpeg);
    QImageReader reader(saved.fileName());
    QCOMPARE(reader.read().size(), QSize(7, 5));

    // Saving into a folder that does not exist says so.
    answer = dir.filePath(QStringLiteral("yok/klasor/resim.jpg"));
    box.saveAs();
    QCOMPARE(log.shown.size(), 2);

    // Cut leaves the picture on the clipboard and none on the card; paste stores it as PNG.
    box.cut();
    QVERIFY(kart->field(QStringLiteral("KART_RESMI")).isNull());
    QVERIFY(box.image().isNull());
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(7, 5));
    box.paste();
    const QByteArray pasted = kart->field(QStringLiteral("KART_RESMI")).toByteArray();
    // Paste encodes the clipboard image again, so the stored bytes are PNG rather than the loaded
    // JPEG, still 7x5.
    QVERIFY(pasted.startsWith("\x89PNG"));
    QCOMPARE(ui::DataPictureBox::decode(pasted).size(), QSize(7, 5));

    QVERIFY(kart->post().ok());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT KART_RESMI FROM KART")).toByteArray(), pasted);

    box.clearPicture();
    kart->cancel();
    QCOMPARE(box.bytes(), pasted); // dropping the change brings back the stored picture
    // The responder captures answer by reference, a local of this test, so it has to be cleared
    // before answer goes out of scope.
    ui::FileChooser::clearResponder();
}

QTEST_MAIN(TstDataEditors)
#include "tst_dataeditors.moc"
