// "Terminal Ayarları": Client.ini as the window leaves it, and the test connection's states
// against the real loopback server.

#include "AppFixture.h"

#include "app/data/TDM.h"
#include "app/main/TTerminalForm.h"
#include "core/settings/IniFile.h"
#include "ui/FileChooser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace lorvan;
using namespace lorvan::app;

namespace {

// Finds the form's child widgets by object name; complete is false if any name is not found, so
// the tests check it before using the pointers.
struct Window {
    explicit Window(TTerminalForm &f)
        : form(f),
          terminal(f.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))),
          group(f.findChild<QWidget *>(QStringLiteral("BaglantiGrubu"))),
          ip(f.findChild<QLineEdit *>(QStringLiteral("IPEdit"))),
          yol(f.findChild<QLineEdit *>(QStringLiteral("YolEdit"))),
          status(f.findChild<QLabel *>(QStringLiteral("DurumLabel"))),
          test(f.findChild<QPushButton *>(QStringLiteral("TestBtn"))),
          disconnect(f.findChild<QPushButton *>(QStringLiteral("KesBtn"))),
          ok(f.findChild<QPushButton *>(QStringLiteral("TamamBtn"))),
          folder(f.findChild<QToolButton *>(QStringLiteral("KlasorBtn"))),
          standard(f.findChild<QToolButton *>(QStringLiteral("VarsayilanBtn")))
    { }
    bool complete() const
    {
        return terminal && group && ip && yol && status && test && disconnect && ok && folder && standard;
    }
    // The colour is read from the label's style sheet.
    QString statusColour() const { return status->styleSheet(); }

    TTerminalForm &form;
    QCheckBox *terminal;
    QWidget *group;
    QLineEdit *ip;
    QLineEdit *yol;
    QLabel *status;
    QPushButton *test;
    QPushButton *disconnect;
    QPushButton *ok;
    QToolButton *folder;
    QToolButton *standard;
};

// Reads Client.ini from the fixture folder; a failed load is ignored, and key then returns its
// default.
settings::IniFile clientIni(const test::AppFixture &fx)
{
    settings::IniFile ini;
    (void)ini.load(fx.folder.filePath(QStringLiteral("IniFile/Client.ini")));
    return ini;
}

// Returns "<missing>" when CLIENT lacks the key, so a key written empty can be told apart from one
// not written at all.
QString key(const settings::IniFile &ini, const char *name)
{
    return ini.value(QStringLiteral("CLIENT"), QString::fromLatin1(name), QStringLiteral("<missing>"));
}

} // namespace

// TestTerminalForm works TTerminalForm through its widgets and checks the Client.ini it leaves
// behind; each test makes a TDM before the form.
class TestTerminalForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closingAtOnceWritesDefaults();
    void readsTheFileWhenShown_data();
    void readsTheFileWhenShown();
    void testConnectionStates();
    void emptyHostOrFolderIsAsked_data();
    void emptyHostOrFolderIsAsked();
    void folderButtons();

private:
    QString m_server;
};

void TestTerminalForm::initTestCase()
{
    m_server = test::testServer();
    // CTest starts the loopback server for these tests; without it they cannot show anything.
    if (m_server.isEmpty())
        QFAIL("LORVAN_TEST_SERVER is not set; run the tests through ctest");
}

// Without a Client.ini the form opens unticked, with the group hidden and status "..."; Escape
// closes it and still writes DURUM 0 with empty IP and YOL.
void TestTerminalForm::closingAtOnceWritesDefaults()
{
    test::AppFixture fx;
    TDM dm;
    TTerminalForm form;
    Window w(form);
    QVERIFY(w.complete());
    form.show();
    QVERIFY(!w.terminal->isChecked());
    QVERIFY(!w.group->isVisible());
    QCOMPARE(w.status->text(), QStringLiteral("..."));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());

    const auto ini = clientIni(fx);
    QCOMPARE(key(ini, "DURUM"), QStringLiteral("0"));
    // Empty rather than "<missing>": both keys are written even when they have no value.
    QCOMPARE(key(ini, "IP"), QString());
    QCOMPARE(key(ini, "YOL"), QString());
}

// DURUM 2 ticks the box just as 1 does, a non-number leaves it unticked while YOL still loads, and
// an unreadable file leaves everything empty.
void TestTerminalForm::readsTheFileWhenShown_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("yol");
    QTest::newRow("terminal") << QByteArray("[CLIENT]\nDURUM=1\nIP=server\nYOL=C:\\Velmor\\Lorvan20\\VMData\n") << true
                              << "server"
                              << "C:\\Velmor\\Lorvan20\\VMData";
    QTest::newRow("DURUM 2 written by hand") << QByteArray("[CLIENT]\nDURUM=2\nIP=ana\n") << true << "ana"
                                             << "";
    QTest::newRow("not a whole number") << QByteArray("[CLIENT]\nDURUM=evet\nYOL=/srv\n") << false << ""
                                        << "/srv";
    QTest::newRow("broken file") << QByteArray("\xff\xfe garbage [[[\n=\n") << false << ""
                                 << "";
}

void TestTerminalForm::readsTheFileWhenShown()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ticked);
    QFETCH(QString, ip);
    QFETCH(QString, yol);
    test::AppFixture fx;
    QVERIFY(fx.folder.writeFile(QStringLiteral("IniFile/Client.ini"), content));
    TDM dm;
    TTerminalForm form;
    Window w(form);
    form.show();
    QCOMPARE(w.terminal->isChecked(), ticked);
    QCOMPARE(w.group->isVisible(), ticked);
    QCOMPARE(w.ip->text(), ip);
    QCOMPARE(w.yol->text(), yol);
    // Toggling after loading shows that the group follows the box both ways.
    w.terminal->setChecked(!ticked);
    QCOMPARE(w.group->isVisible(), !ticked);
    QCOMPARE(w.ip->text(), ip); // hiding the group keeps what it holds
}

// Takes the test connection through connected, disconnected, failed and connected again against
// the loopback server, then closes the form and checks what was saved.
void TestTerminalForm::testConnectionStates()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    TTerminalForm form;
    Window w(form);
    form.show();
    w.terminal->setChecked(true);
    // The padding checks that host and folder are trimmed, since Client.ini must later hold
    // m_server and the data folder exactly.
    w.ip->setText(QStringLiteral("  ") + m_server + QStringLiteral("  "));
    w.yol->setText(QStringLiteral(" ") + fx.folder.dataFolder() + QStringLiteral(" "));

    QTest::mouseClick(w.test, Qt::LeftButton);
    QCOMPARE(w.status->text(), TTerminalForm::connectedText());
    QVERIFY(w.statusColour().contains(QStringLiteral("#008000")));
    QVERIFY(!w.test->isEnabled());
    QVERIFY(w.disconnect->isEnabled());
    QVERIFY(form.testConnected());

    QTest::mouseClick(w.disconnect, Qt::LeftButton);
    QCOMPARE(w.status->text(), TTerminalForm::disconnectedText());
    QVERIFY(w.statusColour().contains(QStringLiteral("#ff0000")));
    QVERIFY(w.test->isEnabled());
    QVERIFY(!w.disconnect->isEnabled());

    // A wrong folder fails and leaves the buttons as they were.
    const QString good = w.yol->text();
    // A failure after a disconnect leaves Test enabled and Disconnect disabled.
    w.yol->setText(fx.folder.dataFolder() + QStringLiteral("/yok"));
    QTest::mouseClick(w.test, Qt::LeftButton);
    QCOMPARE(w.status->text(), TTerminalForm::failedText());
    QVERIFY(w.test->isEnabled());
    QVERIFY(!w.disconnect->isEnabled());
    // An unknown host gives the same status text as a wrong folder.
    w.ip->setText(QStringLiteral("nosuchhost.invalid"));
    QTest::mouseClick(w.test, Qt::LeftButton);
    QCOMPARE(w.status->text(), TTerminalForm::failedText());

    // Testing again while connected ends connected.
    w.ip->setText(m_server);
    w.yol->setText(good);
    QTest::mouseClick(w.test, Qt::LeftButton);
    QCOMPARE(w.status->text(), TTerminalForm::connectedText());

    // Untick after a good test and close: not a terminal, but the tested values are kept.
    w.terminal->setChecked(false);
    QTest::mouseClick(w.ok, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.testConnected());
    const auto ini = clientIni(fx);
    QCOMPARE(key(ini, "DURUM"), QStringLiteral("0"));
    QCOMPARE(key(ini, "IP"), m_server);
    QCOMPARE(key(ini, "YOL"), fx.folder.dataFolder());
    QVERIFY(fx.shown.isEmpty());
}

// A host or folder of only spaces counts as empty, and each has its own message.
void TestTerminalForm::emptyHostOrFolderIsAsked_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("yol");
    QTest::addColumn<QString>("message");
    QTest::newRow("no host") << "   "
                             << "/srv/data"
                             << "Lütfen Ana Bilgisayar IP adresini veya Adını Yazınız..";
    QTest::newRow("no folder") << "server"
                               << " "
                               << "Lütfen Ana Bilgisayar Data yolunu yazınız..";
}

void TestTerminalForm::emptyHostOrFolderIsAsked()
{
    QFETCH(QString, ip);
    QFETCH(QString, yol);
    QFETCH(QString, message);
    test::AppFixture fx;
    TDM dm;
    TTerminalForm form;
    Window w(form);
    form.show();
    w.terminal->setChecked(true);
    w.ip->setText(ip);
    w.yol->setText(yol);
    QTest::mouseClick(w.test, Qt::LeftButton);
    // Exactly one message box, with the row's text and the warning title; the status stays "..."
    // and TDM's MesajVer holds the same text.
    QCOMPARE(fx.shownTexts(), QStringList{message});
    QCOMPARE(fx.shown.first().title, QStringLiteral(".:: ! ::."));
    QCOMPARE(w.status->text(), QStringLiteral("..."));
    QCOMPARE(dm.MesajVer.text(), message);
}

// The responder stands in for the folder dialog: it returns answer, and an empty answer counts as
// cancelled, which must leave YOL as it was; the default button sets a fixed Windows path.
void TestTerminalForm::folderButtons()
{
    test::AppFixture fx;
    TDM dm;
    QString answer = QStringLiteral("/srv/lorvan/VMData");
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return answer; });
    TTerminalForm form;
    Window w(form);
    form.show();
    w.terminal->setChecked(true);
    w.yol->setText(QStringLiteral("/eski"));
    QTest::mouseClick(w.folder, Qt::LeftButton);
    QCOMPARE(w.yol->text(), answer);
    answer.clear(); // cancelled: nothing changes
    QTest::mouseClick(w.folder, Qt::LeftButton);
    QCOMPARE(w.yol->text(), QStringLiteral("/srv/lorvan/VMData"));
    QTest::mouseClick(w.standard, Qt::LeftButton);
    QCOMPARE(w.yol->text(), QStringLiteral("C:\\Velmor\\Lorvan20\\VMData"));
    // Cleared so the stubbed answer does not reach later tests.
    ui::FileChooser::clearResponder();
}

QTEST_MAIN(TestTerminalForm)
#include "tst_terminalform.moc"
