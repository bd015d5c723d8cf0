// Mails as a real server and Python's email package see them: headers, the UTF-8 body and its
// lines, and what the sender reports for servers that refuse, drop or never answer.

#include "SmtpPeer.h"

#include "core/mail/MailMessage.h"
#include "core/mail/MailSendTask.h"
#include "core/mail/SmtpSender.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <thread>

using namespace lorvan;
using namespace lorvan::mail;

namespace {

// Fixed addresses and a fixed date at UTC+3, so each test varies only the subject and body. The +3
// hours shows up at the server as 180 offset minutes.
MailMessage sample(const QString &subject, const QStringList &body)
{
    MailMessage m;
    m.from = QStringLiteral("lorvan@example.test");
    m.replyTo = QStringLiteral("yanit@example.test");
    m.to = QStringLiteral("yorum@example.test");
    m.subject = subject;
    m.date = QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7), QTimeZone(3 * 3600));
    m.bodyLines = body;
    return m;
}

// Only the host and port are set; every other Server field keeps its default.
SmtpSender::Server loopback(int port)
{
    SmtpSender::Server s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    return s;
}

// A value that is not an array gives an empty list, since QJsonValue::toArray returns an empty
// array for it.
QStringList strings(const QJsonValue &v)
{
    QStringList list;
    for (const QJsonValue &x : v.toArray())
        list << x.toString();
    return list;
}

// A port where nobody listens: bound once, then let go.
int closedPort()
{
    QTcpServer s;
    // listen's default port 0 makes the system choose a free port. The server closes when s leaves
    // scope, so nothing listens on the port that is returned.
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestMail : public QObject {
    Q_OBJECT

private slots:
    void headersAndBodyArriveExactly_data();
    void headersAndBodyArriveExactly();
    void encodedPiecesStayWithinLineLimits();
    void failures_data();
    void failures();
    void cancelEndsAWaitingSend();
    void taskReportsOnItsOwnThreadAndRefusesASecondStart();
};

void TestMail::headersAndBodyArriveExactly_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<QStringList>("expectedLines");

    const QStringList plain{u"Tarih    :14.03.2026"_qs, u"Yorumu   :Merhaba"_qs};
    QTest::newRow("plain") << u"Diğer"_qs << plain << plain;
    // The subject must keep its trailing blank through header encoding.
    QTest::newRow("subject with a trailing blank")
        << u"Şikayet "_qs << QStringList{u"Konu     :Şikayet "_qs} << QStringList{u"Konu     :Şikayet "_qs};
    // \n, \r\n and an empty line each split the value, and \r\n counts as a single break: the two
    // \r\n pairs give exactly one empty line.
    QTest::newRow("multi-line value continues on the next lines")
        << u"Öneri"_qs << QStringList{u"Yorumu   :ilk satır\nikinci satır\r\n\r\nson satır"_qs, u"Bitti"_qs}
        << QStringList{u"Yorumu   :ilk satır"_qs, u"ikinci satır"_qs, QString(), u"son satır"_qs, u"Bitti"_qs};
    // A line of one dot ends the message on the wire unless it is escaped; "=" and blanks at the end
    // of a line are what quoted-printable must protect.
    QTest::newRow("dots, equals signs, trailing blanks")
        << u"Bilgi İsteği"_qs << QStringList{u"."_qs, u".."_qs, u"a=b =C3=A7"_qs, u"son boşluk   "_qs, u"\t"_qs}
        << QStringList{u"."_qs, u".."_qs, u"a=b =C3=A7"_qs, u"son boşluk   "_qs, u"\t"_qs};
    // At 300 two-byte letters the line is far past the 78-byte limit that
    // encodedPiecesStayWithinLineLimits enforces on the wire, yet it must arrive as one line.
    const QString longLine = u"Yorumu   :"_qs + QString(300, u'ş') + u" "_qs + QString(200, u'x');
    QTest::newRow("long line") << u"Teşekkür"_qs << QStringList{longLine} << QStringList{longLine};
    // 120 non-ASCII capitals make a subject too long for one header line, and it must still decode
    // to the same text.
    QTest::newRow("long subject") << QString(120, u'İ') + u" sonu "_qs << QStringList{u"x"_qs} << QStringList{u"x"_qs};
    QTest::newRow("ascii subject") << u"Kayit Formu"_qs << QStringList{u"x"_qs} << QStringList{u"x"_qs};
}

void TestMail::headersAndBodyArriveExactly()
{
    QFETCH(QString, subject);
    QFETCH(QStringList, body);
    QFETCH(QStringList, expectedLines);
    // Each row gets a fresh server, so messages() holds only this row's mail.
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    const MailMessage m = sample(subject, body);
    // nullptr passes no cancel flag, so the send runs until it finishes or fails.
    const auto outcome =
        SmtpSender::send(loopback(peer.port()), m.from, m.to, m.render(QStringLiteral("test-1")), nullptr);
    QVERIFY2(outcome.sent, qPrintable(outcome.error));

    const auto messages = peer.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject got = messages.first();
    // mail_from and rcpt_tos are the envelope addresses, checked separately from the From and To
    // headers below.
    QCOMPARE(got[u"mail_from"_qs].toString(), u"lorvan@example.test"_qs);
    QCOMPARE(strings(got[u"rcpt_tos"_qs]), QStringList{u"yorum@example.test"_qs});
    QCOMPARE(got[u"from"_qs].toString(), u"lorvan@example.test"_qs);
    QCOMPARE(got[u"reply_to"_qs].toString(), u"yanit@example.test"_qs);
    QCOMPARE(got[u"to"_qs].toString(), u"yorum@example.test"_qs);
    QCOMPARE(got[u"subject"_qs].toString(), subject);
    // The same instant must arrive with the +03:00 offset, which is 180 minutes.
    QCOMPARE(got[u"date_epoch"_qs].toInteger(), m.date.toSecsSinceEpoch());
    QCOMPARE(got[u"date_offset_minutes"_qs].toInt(), 180);
    QCOMPARE(got[u"content_type"_qs].toString(), u"text/plain"_qs);
    QCOMPARE(got[u"charset"_qs].toString(), u"utf-8"_qs);
    QCOMPARE(got[u"receipt_request"_qs].toBool(), false);
    QCOMPARE(strings(got[u"body_lines"_qs]), expectedLines);
}

void TestMail::encodedPiecesStayWithinLineLimits()
{
    // Both header and body encoding are stressed: a 200-letter non-ASCII subject, a line of 1000
    // two-byte letters and a line of 1000 "=" signs, each of which quoted-printable must escape.
    const MailMessage m = sample(QString(200, u'ğ'), {QString(1000, u'ü'), QString(1000, u'=')});
    const QByteArray raw = m.render(QStringLiteral("x"));
    for (const QByteArray &line : raw.split('\n')) {
        // Every line of the rendered message, headers and body alike, must fit in 78 bytes.
        QVERIFY2(line.size() <= 78, line.constData());
        for (char c : line)
            QVERIFY(static_cast<unsigned char>(c) < 0x80); // 7-bit clean: any server carries it
    }
    // The day name and month name are in English, the day of the month has no leading zero, and
    // the offset is ±hhmm, so UTC−5:30 prints as -0530.
    QCOMPARE(MailMessage::dateHeader(m.date), QByteArray("Sat, 14 Mar 2026 09:05:07 +0300"));
    QCOMPARE(MailMessage::dateHeader(QDateTime(QDate(2026, 1, 2), QTime(0, 0), QTimeZone(-(5 * 3600 + 1800)))),
             QByteArray("Fri, 2 Jan 2026 00:00:00 -0530"));
}

void TestMail::failures_data()
{
    QTest::addColumn<int>("mode"); // test::SmtpPeer::Mode, or -1 for a port where nobody listens
    QTest::addColumn<SmtpSender::Stage>("stage");
    QTest::addColumn<QString>("errorHas");
    // An empty errorHas passes any error text, because QString::contains("") is true.
    QTest::newRow("nobody listens") << -1 << SmtpSender::Stage::Connect << QString();
    // Accepts the connection and never greets: the reply time limit ends it.
    QTest::newRow("never answers") << int(test::SmtpPeer::Mode::Silent) << SmtpSender::Stage::Connect << QString();
    // The server's 550 reply code must appear in the error text.
    QTest::newRow("recipient refused") << int(test::SmtpPeer::Mode::RefuseRecipient) << SmtpSender::Stage::Transfer
                                       << u"550"_qs;
    QTest::newRow("connection dropped with the message")
        << int(test::SmtpPeer::Mode::DropData) << SmtpSender::Stage::Transfer << QString();
}

void TestMail::failures()
{
    QFETCH(int, mode);
    QFETCH(SmtpSender::Stage, stage);
    QFETCH(QString, errorHas);
    std::unique_ptr<test::SmtpPeer> peer;
    // A closed port is taken even when a peer is started; the peer's port then replaces it.
    int port = closedPort();
    if (mode >= 0) {
        peer = std::make_unique<test::SmtpPeer>(test::SmtpPeer::Mode(mode));
        QVERIFY(peer->isRunning());
        port = peer->port();
    }
    const MailMessage m = sample(u"Diğer"_qs, {u"x"_qs});
    QElapsedTimer clock;
    clock.start();
    const auto outcome = SmtpSender::send(loopback(port), m.from, m.to, m.render(QStringLiteral("f")), nullptr);
    // The window's promise: a dead server is given up within 20 seconds.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!outcome.sent);
    QCOMPARE(outcome.failedAt, stage);
    QVERIFY(!outcome.error.isEmpty());
    QVERIFY2(outcome.error.contains(errorHas), qPrintable(outcome.error));
    // A failed send must leave no message stored at the server.
    if (peer)
        QCOMPARE(peer->messages().size(), 0);
}

void TestMail::cancelEndsAWaitingSend()
{
    // The silent server never greets, so send keeps waiting, and only the cancel flag can end the
    // wait before the reply time limit does.
    test::SmtpPeer peer(test::SmtpPeer::Mode::Silent);
    QVERIFY(peer.isRunning());
    std::atomic_bool cancel{false};
    // The flag is set from another thread 300 ms into the blocking send, which is why it is
    // atomic.
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    QElapsedTimer clock;
    clock.start();
    const MailMessage m = sample(u"Diğer"_qs, {u"x"_qs});
    const auto outcome = SmtpSender::send(loopback(peer.port()), m.from, m.to, m.render(QStringLiteral("c")), &cancel);
    // Joined before any check can return, because destroying a joinable std::thread calls
    // std::terminate.
    stopper.join();
    QVERIFY(!outcome.sent);
    // Well under 5 s, so the cancel was acted on soon after it was set.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TestMail::taskReportsOnItsOwnThreadAndRefusesASecondStart()
{
    test::SmtpPeer peer;
    QVERIFY(peer.isRunning());
    MailSendTask task;
    QSignalSpy spy(&task, &MailSendTask::finished);
    const MailMessage m = sample(u"Diğer"_qs, {u"x"_qs});
    QVERIFY(task.start(loopback(peer.port()), m.from, m.to, m.render(QStringLiteral("t1"))));
    // A second start while the first send runs is refused and sends nothing, which is why only one
    // message arrives.
    QVERIFY(!task.start(loopback(peer.port()), m.from, m.to, m.render(QStringLiteral("t2"))));
    // QTRY_COMPARE_WITH_TIMEOUT processes events while it waits, which lets the finished signal
    // reach the spy.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000);
    // The signal's first argument is the SmtpSender::Outcome.
    QVERIFY(spy.first().first().value<SmtpSender::Outcome>().sent);
    QVERIFY(!task.isRunning());
    QCOMPARE(peer.messages().size(), 1);
    // Once it has reported, the next press sends again.
    QVERIFY(task.start(loopback(peer.port()), m.from, m.to, m.render(QStringLiteral("t3"))));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QCOMPARE(peer.messages().size(), 2);
}

QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
