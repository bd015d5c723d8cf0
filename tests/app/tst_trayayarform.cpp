// "Lorvan Tray Ayarları" against a real LorvanTray process: the status from the process list, "Çalıştır"
// starting the companion from the program folder, "Durdur" ending it after the question, and on closing
// the three keys of section "TrayAyar" (read back with QSettings and as text for their order) and the
// user's autostart entry, written, replaced and removed.

#include "AppFixture.h"

#include "app/tray/TTrayAyarForm.h"
#include "platform/ProcessList.h"
#include "support/ProgramRun.h"
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

namespace {

// The keys of a section in the order the file holds them.
QStringList keysInOrder(const QString &path, const QString &section)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    bool inside = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
        else if (inside && line.contains(QLatin1Char('=')))
            keys << line.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

} // namespace

class TestTrayAyarForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAndStopsTheCompanion();
    void missingCompanionStartsNothing();
    void companionWithoutServiceManager();
    void saysWhenTheDesktopHasNoTray_data();
    void saysWhenTheDesktopHasNoTray();
    void closingStoresTheChoice_data();
    void closingStoresTheChoice();
    void autostartThatCannotBeWrittenKeepsTheWindowOpen();

private:
    QString formlar() const { return m_fx->folder.filePath(u"IniFile/Formlar.ini"_qs); }
    QString entry() const { return m_config.filePath(u"autostart/Morvex.desktop"_qs); }
    bool installCompanion();
    QByteArray companionReport() const
    {
        QFile f(m_fx->folder.filePath(u"report.txt"_qs));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<QTemporaryDir> m_runtime;
    QTemporaryDir m_config;
};

void TestTrayAyarForm::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    m_runtime = std::make_unique<QTemporaryDir>();
    // The user's own folders for this test: the autostart entry and the companion's instance lock.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
    qputenv("LORVAN_TRAY_REPORT", m_fx->folder.filePath(u"report.txt"_qs).toLocal8Bit());
    QFile::remove(entry());
    QVERIFY2(!platform::ProcessList::isProcessRunning(u"LorvanTray"_qs), "another LorvanTray of this user runs");
}

void TestTrayAyarForm::cleanup()
{
    // Only a companion this test started (from its own folder) is ended here.
    for (qint64 pid : platform::ProcessList::find(u"LorvanTray"_qs))
        if (QFile::symLinkTarget(u"/proc/%1/exe"_qs.arg(pid)).startsWith(m_fx->folder.path()))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    QTRY_VERIFY(!platform::ProcessList::isProcessRunning(u"LorvanTray"_qs));
    m_fx.reset();
    m_runtime.reset();
    TTrayAyarForm::trayAvailable() = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

bool TestTrayAyarForm::installCompanion()
{
    // A program folder the companion can run from: its executable, the engine root and a database.
    const QString program = m_fx->folder.filePath(u"LorvanTray"_qs);
    if (!QFile::copy(QStringLiteral(LORVANTRAY_PATH), program)
        || !QFile::setPermissions(program, QFile::permissions(QStringLiteral(LORVANTRAY_PATH))))
        return false;
    if (!m_fx->folder.copyFirebirdRoot())
        return false;
    const test::ProgramRun made = test::ProgramRun::ofTool(QStringLiteral(LORVAN_TOOL), m_fx->folder.path(),
                                                           {u"init-db"_qs, m_fx->folder.databasePath()}, 60000);
    return made.code == 0;
}

void TestTrayAyarForm::startsAndStopsTheCompanion()
{
    QVERIFY(installCompanion());
    TTrayAyarForm form;
    form.show();
    QCOMPARE(form.windowTitle(), u"Lorvan Tray Ayarları"_qs);
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışmıyor"_qs);
    QCOMPARE(form.suiButton1->text(), u"Çalıştır"_qs);

    QTest::mouseClick(form.suiButton1, Qt::LeftButton);
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışıyor"_qs);
    QCOMPARE(form.suiButton1->text(), u"Durdur"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(companionReport().contains("ready\n"), 30000);
    const QList<qint64> running = platform::ProcessList::find(u"LorvanTray"_qs);
    QCOMPARE(running.size(), 1);

    // No tray on this desktop: "Komutları Göster" has the running companion show its commands.
    TTrayAyarForm::trayAvailable() = [] { return false; };
    form.refreshStatus();
    QVERIFY(form.NoTrayLabel->isVisible());
    QVERIFY(form.CommandsButton->isVisible());
    QTest::mouseClick(form.CommandsButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(companionReport().contains("commands-shown\n"), 20000);
    QTRY_COMPARE(platform::ProcessList::find(u"LorvanTray"_qs), running);

    // "Hayır": nothing is ended.
    m_fx->answers = {Answer::No};
    QTest::mouseClick(form.suiButton1, Qt::LeftButton);
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.first().title, u"D İ K K A T"_qs);
    QCOMPARE(m_fx->shown.first().text, u"Bu programı kapatırsanız hatırlatmalarınız ve Masaüstü notlarınız "
                                       "görünmeyecektir. \n\nProgramı yinede kapatmak istiyor musunuz ?"_qs);
    QCOMPARE(m_fx->shown.first().buttons, ui::MessageBox::Buttons::YesNo);
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışıyor"_qs);
    QCOMPARE(platform::ProcessList::find(u"LorvanTray"_qs), running);

    // "Evet": the companion ends in order (it says so in its report) and the status follows.
    m_fx->answers = {Answer::Yes};
    QTest::mouseClick(form.suiButton1, Qt::LeftButton);
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışmıyor"_qs);
    QCOMPARE(form.suiButton1->text(), u"Çalıştır"_qs);
    QVERIFY(!platform::ProcessList::isProcessRunning(u"LorvanTray"_qs));
    QVERIFY(companionReport().contains("ended 0\n"));
}

void TestTrayAyarForm::missingCompanionStartsNothing()
{
    TTrayAyarForm form;
    form.show();
    QTest::mouseClick(form.suiButton1, Qt::LeftButton);
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışmıyor"_qs);
    QCOMPARE(form.suiButton1->text(), u"Çalıştır"_qs);
    QVERIFY(m_fx->shown.isEmpty());
}

void TestTrayAyarForm::companionWithoutServiceManager()
{
    // A terminal of this machine's own server, on a machine where no service manager can be asked (no
    // systemctl on PATH): the companion started from the window says so and stays, without a database.
    QVERIFY(installCompanion());
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Client.ini"_qs,
                                   "[CLIENT]\nDURUM=1\nIP=127.0.0.1\nYOL=" + m_fx->folder.path().toUtf8() + "\n"));
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    TTrayAyarForm form;
    form.show();
    QTest::mouseClick(form.suiButton1, Qt::LeftButton);
    qputenv("PATH", path);
    QTRY_VERIFY_WITH_TIMEOUT(companionReport().contains("service-error Durum Alınamadı\n"), 30000);
    QVERIFY(!companionReport().contains("ready\n"));
    form.refreshStatus();
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışıyor"_qs);
    QCOMPARE(form.suiButton1->text(), u"Durdur"_qs);

    // It still ends in order when asked to.
    m_fx->answers = {Answer::Yes};
    QTest::mouseClick(form.suiButton1, Qt::LeftButton);
    QCOMPARE(form.Label2->text(), u"Lorvan Tray programı çalışmıyor"_qs);
    QVERIFY(companionReport().contains("ended 0\n"));
}

void TestTrayAyarForm::saysWhenTheDesktopHasNoTray_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray") << false;
}

void TestTrayAyarForm::saysWhenTheDesktopHasNoTray()
{
    QFETCH(bool, tray);
    TTrayAyarForm::trayAvailable() = [tray] { return tray; };
    TTrayAyarForm form;
    form.show();
    QCOMPARE(form.NoTrayLabel->isVisible(), !tray);
    QVERIFY(form.NoTrayLabel->text().startsWith(u"Bu masaüstünde bildirim alanı (sistem tepsisi) yok"_qs));
    // Shown, the whole text fits the window.
    if (!tray) {
        QVERIFY(form.NoTrayLabel->geometry().bottom() < form.height());
        QVERIFY(form.NoTrayLabel->heightForWidth(form.NoTrayLabel->width()) <= form.NoTrayLabel->height());
    }
    // Nothing runs: no commands to show.
    QVERIFY(!form.CommandsButton->isVisible());
}

void TestTrayAyarForm::closingStoresTheChoice_data()
{
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<bool>("withTamam");
    QTest::addColumn<bool>("oldEntry");
    QTest::newRow("autostart, Tamam") << true << true << false;
    QTest::newRow("autostart, Tamam over an old entry") << true << true << true;
    QTest::newRow("by hand, Tamam, old entry removed") << false << true << true;
    QTest::newRow("autostart, close box") << true << false << false;
    QTest::newRow("by hand, close box") << false << false << false;
}

void TestTrayAyarForm::closingStoresTheChoice()
{
    QFETCH(bool, autostart);
    QFETCH(bool, withTamam);
    QFETCH(bool, oldEntry);
    if (oldEntry) {
        QVERIFY(QDir().mkpath(m_config.filePath(u"autostart"_qs)));
        QFile old(entry());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[Desktop Entry]\nType=Application\nExec=/old/place/LorvanTray\n");
    }
    {
        TTrayAyarForm form;
        form.show();
        // Never set up: the first choice is selected and the tag is 0.
        QVERIFY(form.cxRadioButton1->isChecked());
        QCOMPARE(form.radioButton1Tag(), 0);
        (autostart ? form.cxRadioButton1 : form.cxRadioButton2)->setChecked(true);
        if (withTamam)
            QTest::mouseClick(form.suiButton2, Qt::LeftButton);
        else
            form.close();
        QVERIFY(!form.isVisible());
    }
    QCOMPARE(keysInOrder(formlar(), u"TrayAyar"_qs).mid(7),
             (QStringList{u"cxRadioButton1_Checked"_qs, u"cxRadioButton2_Checked"_qs, u"cxRadioButton1_Tag"_qs}));
    QSettings ini(formlar(), QSettings::IniFormat);
    QCOMPARE(ini.value(u"TrayAyar/cxRadioButton1_Checked"_qs).toString(), autostart ? u"True"_qs : u"False"_qs);
    QCOMPARE(ini.value(u"TrayAyar/cxRadioButton2_Checked"_qs).toString(), autostart ? u"False"_qs : u"True"_qs);
    QCOMPARE(ini.value(u"TrayAyar/cxRadioButton1_Tag"_qs).toString(), withTamam ? u"1"_qs : u"0"_qs);

    if (autostart) {
        QFile desktop(entry());
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(desktop.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), u"[Desktop Entry]"_qs);
        QVERIFY(lines.contains(u"Type=Application"_qs));
        QVERIFY(lines.contains(u"Exec=\"%1\""_qs.arg(m_fx->folder.filePath(u"LorvanTray"_qs))));
    } else {
        QVERIFY(!QFile::exists(entry()));
    }

    // Opened again: the stored choice is restored.
    TTrayAyarForm again;
    again.show();
    QCOMPARE(again.cxRadioButton1->isChecked(), autostart);
    QCOMPARE(again.cxRadioButton2->isChecked(), !autostart);
    QCOMPARE(again.radioButton1Tag(), withTamam ? 1 : 0);
}

void TestTrayAyarForm::autostartThatCannotBeWrittenKeepsTheWindowOpen()
{
    QVERIFY(QDir().mkpath(m_config.filePath(u"autostart"_qs)));
    test::ReadOnlyFolder readOnly(m_config.filePath(u"autostart"_qs));
    QVERIFY(readOnly.isReadOnly());
    TTrayAyarForm form;
    form.show();
    QTest::mouseClick(form.suiButton2, Qt::LeftButton);
    // Not written, said so, and the window stays for another choice.
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY2(m_fx->shown.first().text.startsWith(u"Otomatik başlatma kaydı yazılamadı"_qs),
             qPrintable(m_fx->shown.first().text));
    QVERIFY(form.isVisible());
    QVERIFY(!QFile::exists(entry()));

    form.cxRadioButton2->setChecked(true);
    form.close();
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestTrayAyarForm)
#include "tst_trayayarform.moc"
