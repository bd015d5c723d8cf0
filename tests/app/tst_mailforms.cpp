// The feedback and sign-up windows sending to a real SMTP server on loopback: what the maker
// receives (read back by Python's email package), the checks before sending, and the status
// while a server takes its time or never answers.

#include "AppFixture.h"
#include "mail/SmtpPeer.h"

#include "app/extras/TKayitForm.h"
#include "app/extras/TYorumForm.h"
#include "core/Clock.h"
#include "platform/InternetCheck.h"
#include "ui/DataDateBox.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

namespace {

// Connectivity check that reports whatever `online` holds, so checksBeforeSending can act out a
// machine without internet while no real network probe is made.
class FixedInternet : public platform::InternetCheck {
public:
    bool connected() override { return online; }
    bool online = true;
};

// Turns a JSON array from the peer's report into strings; a value that is not an array gives an
// empty list, and a non-string element gives an empty string.
QStringList strings(const QJsonValue &v)
{
    QStringList list;
    for (const QJsonValue &x : v.toArray())
        list << x.toString();
    return list;
}

// Turkish text into a field the way a keyboard sends it.
void type(QWidget *w, const QString &text)
{
    w->setFocus();
    // Each character goes as its own click carrying only its text and no key code, so letters such
    // as ş, İ or ı arrive exactly as given; a newline is sent as Return so a QPlainTextEdit starts
    // a new line.
    for (QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Text of the DurumText label, through which the tests follow the sending states: waiting,
// sending, sent, or failed.
QString statusOf(QDialog &form) { return form.findChild<QLabel *>(u"DurumText"_qs)->text(); }

} // namespace

// Every test gets a fresh AppFixture, and those that send start their own SmtpPeer and write its
// port with pointAt before the window is built, so each window reads the peer's address when it
// sends.
class TestMailForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowsStartEmpty();
    void feedbackArrives_data();
    void feedbackArrives();
    void signupArrives_data();
    void signupArrives();
    void checksBeforeSending_data();
    void checksBeforeSending();
    void twoPressesSendTwoMails();
    void aPressWhileSendingSendsNothingMore();
    void serverThatNeverAnswers();
    void refusedRecipientShowsTheError();
    void closingByCancelAndEscKeepsThePlacement_data();
    void closingByCancelAndEscKeepsThePlacement();

private:
    void pointAt(int port);
    // suiButton1 is the send button on both windows ("Gönder" on one, "Kaydol" on the other).
    void press(QDialog &form) { QTest::mouseClick(form.findChild<QPushButton *>(u"suiButton1"_qs), Qt::LeftButton); }

    std::unique_ptr<test::AppFixture> m_fx;
    // Lives for the whole run because it stays installed across tests; init sets it back online
    // each time.
    FixedInternet m_internet;
    // The program's clock gives local time.
    const QDateTime m_now{QDate(2026, 3, 14), QTime(9, 5, 7)};
};

// Installs the switchable check, the Turkish locale and the fixed clock once; the expected Tarih
// and Saat lines and date_epoch values all follow from m_now under this locale.
void TestMailForms::initTestCase()
{
    platform::InternetCheck::install(&m_internet);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Clock::setFixed(m_now);
}

// Takes the fake check out by installing null and releases the fixed clock.
void TestMailForms::cleanupTestCase()
{
    platform::InternetCheck::install(nullptr);
    Clock::reset();
}

void TestMailForms::init()
{
    // A new fixture per test so the Internet.ini written by one test and the message boxes it
    // recorded do not carry into the next.
    m_fx = std::make_unique<test::AppFixture>();
    m_internet.online = true;
}

void TestMailForms::cleanup() { m_fx.reset(); }

// A failing QVERIFY here returns only from pointAt; the failure is still recorded, but the calling
// test goes on.
void TestMailForms::pointAt(int port)
{
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Internet.ini"_qs,
                                   QStringLiteral("[POSTA]\nSUNUCU=127.0.0.1\nPORT=%1\nGONDEREN=lorvan@velmor.test\n"
                                                  "YANIT=cevap@velmor.test\nALICI=yorum@velmor.test\n")
                                       .arg(port)
                                       .toUtf8()));
}

// Only builds the windows and reads their initial texts, sizes and combo contents; nothing is
// sent.
void TestMailForms::windowsStartEmpty()
{
    TYorumForm yorum;
    QCOMPARE(yorum.windowTitle(), u"Yorumlarınızı Bize İletin.."_qs);
    QCOMPARE(yorum.size(), QSize(443, 425));
    auto *konu = yorum.findChild<QComboBox *>(u"cxComboBox1"_qs);
    QStringList items;
    for (int i = 0; i < konu->count(); ++i)
        items << konu->itemText(i);
    // Two subjects carry a trailing blank, and the comparison holds them exactly so.
    QCOMPARE(items,
             (QStringList{u"Diğer"_qs, u"Bilgi İsteği"_qs, u"İstek "_qs, u"Şikayet "_qs, u"Teşekkür"_qs, u"Öneri"_qs}));
    QCOMPARE(konu->currentText(), u"Diğer"_qs);
    QVERIFY(!konu->isEditable());
    QCOMPARE(statusOf(yorum), u"Gönderilmek üzere bekleniyor.."_qs);
    QCOMPARE(yorum.findChild<QPushButton *>(u"suiButton1"_qs)->text(), u"Gönder"_qs);
    QCOMPARE(yorum.findChild<QPushButton *>(u"suiButton2"_qs)->text(), u"İptal"_qs);

    TKayitForm kayit;
    QCOMPARE(kayit.windowTitle(), u"Ücretsiz Kayıt olun.."_qs);
    auto *cinsiyet = kayit.findChild<QComboBox *>(u"cxComboBox1"_qs);
    // The gender box is editable and starts empty with two items, which is what lets signupArrives
    // type free text such as "belirtmiyorum".
    QVERIFY(cinsiyet->isEditable());
    QCOMPARE(cinsiyet->currentText(), QString());
    QCOMPARE(cinsiyet->count(), 2);
    QCOMPARE(kayit.findChild<QPushButton *>(u"suiButton1"_qs)->text(), u"Kaydol"_qs);
    QCOMPARE(statusOf(kayit), u"Gönderilmek üzere bekleniyor.."_qs);
    QCOMPARE(kayit.findChild<QLabel *>(u"BilgiLabel"_qs)->text(),
             u"Ücretsiz kayıt olarak programımız ve firmamızın düzenlemiş olduğu kampanyalardan\nhaberdar olabilir, "
             "Üyelerimize özel fırsatlardan yararlanabilirsiniz.."_qs);
}

void TestMailForms::feedbackArrives_data()
{
    QTest::addColumn<int>("konuIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    // How the comment appears at the end of the body: only its first line gets the "Yorumu   :"
    // prefix, and a blank line stays an empty string.
    QTest::addColumn<QStringList>("commentLines");
    QTest::newRow("complaint with its trailing blank, multi-line comment")
        << 3 << u"Çağrı Öztürk"_qs << u"Birinci satır\nİkinci satır\n\nşğüıöç ŞĞÜİÖÇ"_qs
        << QStringList{u"Yorumu   :Birinci satır"_qs, u"İkinci satır"_qs, QString(), u"şğüıöç ŞĞÜİÖÇ"_qs};
    // A name made of blanks passes the name check, unlike the empty name refused in
    // checksBeforeSending.
    QTest::newRow("a name of blanks is sent") << 0 << u"   "_qs << u"."_qs << QStringList{u"Yorumu   :."_qs};
}

void TestMailForms::feedbackArrives()
{
    QFETCH(int, konuIndex);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QStringList, commentLines);
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    pointAt(peer.port());

    TYorumForm form;
    form.show();
    form.findChild<QComboBox *>(u"cxComboBox1"_qs)->setCurrentIndex(konuIndex);
    // Read back after the index is set, so the expected subject and Konu line keep any trailing
    // blank; index 3 gives "Şikayet ".
    const QString konu = form.findChild<QComboBox *>(u"cxComboBox1"_qs)->currentText();
    type(form.findChild<QLineEdit *>(u"cxTextEdit1"_qs), name);
    type(form.findChild<QLineEdit *>(u"cxTextEdit2"_qs), u"Örnek Ltd. Şti."_qs);
    type(form.findChild<QLineEdit *>(u"cxTextEdit3"_qs), u"cagri@ornek.com.tr"_qs);
    type(form.findChild<QLineEdit *>(u"cxTextEdit4"_qs), u"0312 000 00 00"_qs);
    type(form.findChild<QPlainTextEdit *>(u"cxMemo1"_qs), comment);
    press(form);
    // Sending is asynchronous; this waits up to 20 s for the success status before reading what
    // the peer received.
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(form), u"Mesaj Gönderildi.."_qs, 20000);
    // A successful send shows no message box at all.
    QVERIFY(m_fx->shown.isEmpty());

    const auto messages = peer.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject got = messages.first();
    QCOMPARE(got[u"subject"_qs].toString(), konu);
    QCOMPARE(got[u"from"_qs].toString(), u"lorvan@velmor.test"_qs);
    QCOMPARE(got[u"reply_to"_qs].toString(), u"cevap@velmor.test"_qs);
    QCOMPARE(got[u"to"_qs].toString(), u"yorum@velmor.test"_qs);
    QCOMPARE(strings(got[u"rcpt_tos"_qs]), QStringList{u"yorum@velmor.test"_qs});
    QCOMPARE(got[u"charset"_qs].toString(), u"utf-8"_qs);
    // The feedback's date is the moment of sending, i.e. the fixed clock in seconds.
    QCOMPARE(got[u"date_epoch"_qs].toInteger(), m_now.toSecsSinceEpoch()); // the time of sending
    QStringList expected{u"Lorvan 2.0 Programından İletilen Yorum."_qs,
                         u"Tarih    :14.03.2026"_qs,
                         u"Saat     :09:05:07"_qs,
                         u"----------------------------------------------"_qs,
                         u"Konu     :"_qs + konu,
                         u"Ad Soyad :"_qs + name,
                         u"Firma    :Örnek Ltd. Şti."_qs,
                         u"Mail     :cagri@ornek.com.tr"_qs,
                         u"Telefon  :0312 000 00 00"_qs};
    // The body is nine fixed header lines followed by the comment's lines.
    expected << commentLines;
    QCOMPARE(strings(got[u"body_lines"_qs]), expected);
}

void TestMailForms::signupArrives_data()
{
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("tail");
    // An empty birth date still gives its "Doğum Tar:" line, with nothing after the colon.
    QTest::newRow("no birth date, free-text gender")
        << QString() << u"belirtmiyorum"_qs << u"Atatürk Bulvarı No: 1\nKat 2"_qs
        << QStringList{u"Doğum Tar:"_qs, u"İlçe/İl  :Çankaya / Ankara"_qs, u"Cinsiyet :belirtmiyorum"_qs,
                       u"Adres    :Atatürk Bulvarı No: 1"_qs, u"Kat 2"_qs};
    // The birth date is sent as typed into the date box's line edit; 29.02.1980 is a leap day, so
    // it is a real date.
    QTest::newRow("birth date as shown") << u"29.02.1980"_qs << u"BAYAN"_qs << QString()
                                         << QStringList{u"Doğum Tar:29.02.1980"_qs, u"İlçe/İl  :Çankaya / Ankara"_qs,
                                                        u"Cinsiyet :BAYAN"_qs, u"Adres    :"_qs};
}

void TestMailForms::signupArrives()
{
    QFETCH(QString, birthDate);
    QFETCH(QString, gender);
    QFETCH(QString, address);
    QFETCH(QStringList, tail);
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    pointAt(peer.port());

    TKayitForm form;
    form.show();
    type(form.findChild<QLineEdit *>(u"cxTextEdit1"_qs), u"Ayşe Yılmaz"_qs);
    type(form.findChild<QLineEdit *>(u"cxTextEdit2"_qs), u"Işık A.Ş."_qs);
    type(form.findChild<QLineEdit *>(u"cxTextEdit3"_qs), u"ayse@ornek.com.tr"_qs);
    type(form.findChild<QLineEdit *>(u"cxTextEdit4"_qs), u"0312 111 11 11"_qs);
    type(form.findChild<QLineEdit *>(u"cxTextEdit5"_qs), u"0555 222 22 22"_qs);
    type(form.findChild<ui::DataDateBox *>(u"cxDateEdit1"_qs)->lineEdit(), birthDate);
    type(form.findChild<QComboBox *>(u"cxComboBox1"_qs)->lineEdit(), gender);
    type(form.findChild<QLineEdit *>(u"cxTextEdit6"_qs), u"Çankaya / Ankara"_qs);
    type(form.findChild<QPlainTextEdit *>(u"cxMemo1"_qs), address);
    press(form);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(form), u"Kayıt işlemi gerçekleşti...."_qs, 20000);
    // Success on the sign-up window likewise shows no message box.
    QVERIFY(m_fx->shownTexts().isEmpty());

    const auto messages = peer.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject got = messages.first();
    QCOMPARE(got[u"subject"_qs].toString(), u"Kayıt Formu"_qs);
    // The sign-up is dated at the start of the day.
    QCOMPARE(got[u"date_epoch"_qs].toInteger(), QDateTime(m_now.date(), QTime(0, 0)).toSecsSinceEpoch());
    QStringList expected{u"Lorvan 2.0 Programından Kayıt Formu"_qs,
                         u"Tarih    :14.03.2026"_qs,
                         u"Saat     :09:05:07"_qs,
                         u"----------------------------------------------"_qs,
                         u"Ad Soyad :Ayşe Yılmaz"_qs,
                         u"Firma    :Işık A.Ş."_qs,
                         u"Mail     :ayse@ornek.com.tr"_qs,
                         u"Telefon  :0312 111 11 11"_qs,
                         u"Cep      :0555 222 22 22"_qs};
    expected << tail;
    QCOMPARE(strings(got[u"body_lines"_qs]), expected);
}

// Each row is one press that must be refused: `signup` picks the window, `online` drives
// FixedInternet, and title and message are the single warning box expected.
void TestMailForms::checksBeforeSending_data()
{
    QTest::addColumn<bool>("signup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    const QString smile = u".:: :) ::."_qs;
    QTest::newRow("feedback without a name")
        << false << QString() << u"x"_qs << true << smile << u"Lütfen ad soyadınızı yazıp sonra gönderiniz.."_qs;
    QTest::newRow("feedback without a comment")
        << false << u"Ali"_qs << QString() << true << smile << u"Lütfen mesajınızı yazıp sonra gönderiniz.."_qs;
    QTest::newRow("feedback offline") << false << u"Ali"_qs << u"x"_qs << false << u".:: ! ::."_qs
                                      << u"Lütfen internet bağlantınızı kontrol ediniz."_qs;
    // Sign-up rows leave the comment empty; checksBeforeSending never types it into that window.
    QTest::newRow("sign-up without a name")
        << true << QString() << QString() << true << smile << u"Lütfen ad soyadınızı yazıp sonra gönderiniz.."_qs;
    QTest::newRow("sign-up offline") << true << u"Ali"_qs << QString() << false << u".:: ! ::."_qs
                                     << u"Lütfen internet bağlantınızı kontrol ediniz."_qs;
}

void TestMailForms::checksBeforeSending()
{
    QFETCH(bool, signup);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(bool, online);
    QFETCH(QString, title);
    QFETCH(QString, message);
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    pointAt(peer.port());
    m_internet.online = online;

    std::unique_ptr<QDialog> form;
    if (signup)
        form = std::make_unique<TKayitForm>();
    else
        form = std::make_unique<TYorumForm>();
    form->show();
    type(form->findChild<QLineEdit *>(u"cxTextEdit1"_qs), name);
    // Only the feedback window's memo is the comment; on the sign-up window it is the address,
    // which is not checked.
    if (!signup)
        type(form->findChild<QPlainTextEdit *>(u"cxMemo1"_qs), comment);
    press(*form);
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.first().title, title);
    QCOMPARE(m_fx->shown.first().text, message);
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Warning);
    QCOMPARE(m_fx->shown.first().buttons, ui::MessageBox::Buttons::Ok);
    // The 300 ms wait gives any send that had wrongly started time to change the status or reach
    // the peer.
    QTest::qWait(300);
    QCOMPARE(statusOf(*form), u"Gönderilmek üzere bekleniyor.."_qs);
    QCOMPARE(peer.messages().size(), 0);
}

// The filled form is pressed twice, each press waiting for the n-th mail and the success status,
// so the second press starts only after the first send is through.
void TestMailForms::twoPressesSendTwoMails()
{
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    pointAt(peer.port());
    TYorumForm form;
    form.show();
    type(form.findChild<QLineEdit *>(u"cxTextEdit1"_qs), u"Ali"_qs);
    type(form.findChild<QPlainTextEdit *>(u"cxMemo1"_qs), u"bir\niki"_qs);
    for (int n = 1; n <= 2; ++n) {
        press(form);
        QTRY_COMPARE_WITH_TIMEOUT(peer.messages().size(), n, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(form), u"Mesaj Gönderildi.."_qs, 20000);
    }
    for (const QJsonObject &m : peer.messages()) {
        const QStringList lines = strings(m[u"body_lines"_qs]);
        // Proves the second mail is built afresh rather than appended to the first body.
        QCOMPARE(lines.size(), 11); // ten lines, the comment's second line, and nothing twice
        QCOMPARE(lines.count(u"Lorvan 2.0 Programından İletilen Yorum."_qs), 1);
        // Index 9 is the first line after the nine header lines.
        QCOMPARE(lines.mid(9), (QStringList{u"Yorumu   :bir"_qs, u"iki"_qs}));
    }
}

// Calls the send slot directly so the state right after the call can be read: isSending true, the
// sending status and a disabled button.
void TestMailForms::aPressWhileSendingSendsNothingMore()
{
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    pointAt(peer.port());
    TKayitForm form;
    form.show();
    type(form.findChild<QLineEdit *>(u"cxTextEdit1"_qs), u"Ali"_qs);
    form.suiButton1Click();
    QVERIFY(form.isSending());
    QCOMPARE(statusOf(form), u"Gönderiliyor..Lütfen Bekleyiniz.."_qs);
    QVERIFY(!form.findChild<QPushButton *>(u"suiButton1"_qs)->isEnabled());
    form.suiButton1Click(); // a second press before the first is through
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(form), u"Kayıt işlemi gerçekleşti...."_qs, 20000);
    // The extra 500 ms after success lets a second mail, had one been sent, reach the peer before
    // the count.
    QTest::qWait(500);
    QCOMPARE(peer.messages().size(), 1);
    QVERIFY(form.findChild<QPushButton *>(u"suiButton1"_qs)->isEnabled());
}

void TestMailForms::serverThatNeverAnswers()
{
    // With the Silent peer the send can end only through the program's own timeout, whose status
    // text is compared exactly as the window shows it.
    test::SmtpPeer peer(test::SmtpPeer::Mode::Silent);
    QVERIFY(peer.isRunning());
    pointAt(peer.port());
    TYorumForm form;
    form.show();
    type(form.findChild<QLineEdit *>(u"cxTextEdit1"_qs), u"Ali"_qs);
    type(form.findChild<QPlainTextEdit *>(u"cxMemo1"_qs), u"x"_qs);
    press(form);
    QCOMPARE(statusOf(form), u"Gönderiliyor..Lütfen Bekleyiniz.."_qs);
    // The window keeps answering meanwhile: a timer of its thread fires and a field takes typing.
    bool ticked = false;
    // The single shot can fire only if the form's thread keeps running its event loop while the
    // send is pending.
    QTimer::singleShot(200, &form, [&ticked] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, 2000);
    type(form.findChild<QLineEdit *>(u"cxTextEdit2"_qs), u"Firma"_qs);
    QCOMPARE(form.findChild<QLineEdit *>(u"cxTextEdit2"_qs)->text(), u"Firma"_qs);
    // After the timeout there is no message box and the window stays open; only the status reports
    // the failure.
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(form), u"Mesaj Gönderilemedi..\nPOP3 zaman aşımına uğradı.."_qs, 20000);
    QVERIFY(m_fx->shown.isEmpty());
    QVERIFY(form.isVisible());
}

void TestMailForms::refusedRecipientShowsTheError()
{
    // The RefuseRecipient peer turns down the recipient, and the error box must carry the server's
    // 550 reply.
    test::SmtpPeer peer(test::SmtpPeer::Mode::RefuseRecipient);
    QVERIFY(peer.isRunning());
    pointAt(peer.port());
    TKayitForm form;
    form.show();
    type(form.findChild<QLineEdit *>(u"cxTextEdit1"_qs), u"Ali"_qs);
    press(form);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 1, 20000);
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Error);
    QVERIFY2(m_fx->shown.first().text.contains(u"550"_qs), qPrintable(m_fx->shown.first().text));
    // The message was under way: the status keeps the sending text.
    QCOMPARE(statusOf(form), u"Gönderiliyor..Lütfen Bekleyiniz.."_qs);
    // The send button is enabled again after the refusal, so the user can retry.
    QVERIFY(form.findChild<QPushButton *>(u"suiButton1"_qs)->isEnabled());
}

// Each window is closed both by its İptal button and by Esc; `section` is the Formlar.ini section
// where that window's placement is written.
void TestMailForms::closingByCancelAndEscKeepsThePlacement_data()
{
    QTest::addColumn<bool>("signup");
    QTest::addColumn<bool>("esc");
    QTest::addColumn<QString>("section");
    QTest::newRow("feedback, İptal") << false << false << u"Yorumlar"_qs;
    QTest::newRow("feedback, Esc") << false << true << u"Yorumlar"_qs;
    QTest::newRow("sign-up, İptal") << true << false << u"Ücretsiz Kayıt"_qs;
    QTest::newRow("sign-up, Esc") << true << true << u"Ücretsiz Kayıt"_qs;
}

void TestMailForms::closingByCancelAndEscKeepsThePlacement()
{
    QFETCH(bool, signup);
    QFETCH(bool, esc);
    QFETCH(QString, section);
    std::unique_ptr<QDialog> form;
    if (signup)
        form = std::make_unique<TKayitForm>();
    else
        form = std::make_unique<TYorumForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *name = form->findChild<QLineEdit *>(u"cxTextEdit1"_qs);
    // A QLineEdit ignores Escape, so the key reaches the dialog, which rejects and closes.
    if (esc)
        QTest::keyClick(name, Qt::Key_Escape);
    else
        QTest::mouseClick(form->findChild<QPushButton *>(u"suiButton2"_qs), Qt::LeftButton);
    // QTRY_VERIFY because the window may close only after further events are processed.
    QTRY_VERIFY(!form->isVisible());
    const QByteArray ini = m_fx->folder.readFile(u"IniFile/Formlar.ini"_qs);
    // The section must be in Formlar.ini after closing, however the window was closed.
    QVERIFY2(QString::fromUtf8(ini).contains(u"["_qs + section + u"]"_qs), ini.constData());
}

QTEST_MAIN(TestMailForms)
#include "tst_mailforms.moc"
