/*
 * A fixed-size modal dialog that shows whether the companion tray program runs, and starts or
 * stops it. On close it writes the autostart entry, plus the two radio values and a tag, to
 * Formlar.ini. Each non-spontaneous show restores the radios and refreshes the status. The
 * start/stop button's text is both its label and the state its click handler branches on. Without
 * a system tray the form grows to show a notice and, while the companion runs, a button that
 * starts it again.
 */
#include "app/tray/TTrayAyarForm.h"

#include "core/settings/IniFile.h"
#include "core/settings/PlacementStore.h"
#include "core/settings/ProgramFolder.h"
#include "platform/Autostart.h"
#include "platform/ProcessList.h"
#include "ui/MessageBox.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QThread>

namespace lorvan::app {

namespace {

QString formlarPath() { return settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")); }

} // namespace

TTrayAyarForm::TTrayAyarForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TrayAyarForm"));
    setWindowTitle(QStringLiteral("Lorvan Tray Ayarları"));
    setModal(true);
    // 430×206 is the size with a tray; refreshStatus makes it 254 high so the notice at y 180, 64
    // high, ends at 244 inside the window.
    setFixedSize(430, 206);

    Label1 = new QLabel(QStringLiteral("Hatırlatıcı ve masaüstü notlarının görünebilmesi için lorvan tray programının "
                                       "çalışması gerekmektedir."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 8, 391, 30);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 40, 391, 18);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("color: red;"));

    cxRadioButton1 = new QRadioButton(QStringLiteral("Windows açıldığında  Lorvan Tray otomatik çalışsın"), this);
    cxRadioButton1->setObjectName(QStringLiteral("cxRadioButton1"));
    cxRadioButton1->move(24, 72);
    cxRadioButton1->adjustSize();
    cxRadioButton2 = new QRadioButton(QStringLiteral("Her seferinde kendim çalıştaracağım"), this);
    cxRadioButton2->setObjectName(QStringLiteral("cxRadioButton2"));
    cxRadioButton2->move(24, 96);
    cxRadioButton2->adjustSize();
    auto *group = new QButtonGroup(this);
    group->addButton(cxRadioButton1);
    group->addButton(cxRadioButton2);
    cxRadioButton1->setChecked(true);

    suiButton1 = new QPushButton(QStringLiteral("Çalıştır"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton1->setGeometry(216, 144, 80, 27);
    // None of the three buttons is auto-default, so Enter in the dialog presses none of them.
    suiButton1->setAutoDefault(false);
    suiButton2 = new QPushButton(QStringLiteral("Tamam"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton2->setGeometry(304, 144, 80, 27);
    suiButton2->setAutoDefault(false);
    connect(suiButton1, &QPushButton::clicked, this, &TTrayAyarForm::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TTrayAyarForm::suiButton2Click);

    CommandsButton = new QPushButton(QStringLiteral("Komutları Göster"), this);
    CommandsButton->setObjectName(QStringLiteral("CommandsButton"));
    CommandsButton->setGeometry(80, 144, 128, 27);
    CommandsButton->setAutoDefault(false);
    CommandsButton->hide();
    connect(CommandsButton, &QPushButton::clicked, this, &TTrayAyarForm::CommandsButtonClick);
    NoTrayLabel = new QLabel(noTrayText(), this);
    NoTrayLabel->setObjectName(QStringLiteral("NoTrayLabel"));
    NoTrayLabel->setWordWrap(true);
    NoTrayLabel->setGeometry(8, 180, 414, 64);
    NoTrayLabel->hide();

    new ui::WindowPlacement(this, formlarPath(), section(), /*sizeable*/ false);
}

TTrayAyarForm::~TTrayAyarForm() = default;

QString TTrayAyarForm::companionPath()
{
    return settings::ProgramFolder::path() + QLatin1Char('/') + companionFileName();
}

QString TTrayAyarForm::stopQuestion()
{
    return QStringLiteral("Bu programı kapatırsanız hatırlatmalarınız ve Masaüstü notlarınız görünmeyecektir. "
                          "\n\nProgramı yinede kapatmak istiyor musunuz ?");
}

QString TTrayAyarForm::noTrayText()
{
    return QStringLiteral("Bu masaüstünde bildirim alanı (sistem tepsisi) yok: Lorvan Tray simgesi görünmez. "
                          "Hatırlatmalar ve masaüstü notları yine de çalışır; Lorvan Tray'in komutları için "
                          "\"Komutları Göster\" düğmesini ya da uygulama menüsündeki Lorvan Tray'i kullanın.");
}

std::function<bool()> &TTrayAyarForm::trayAvailable()
{
    // Returned by reference, so callers can assign another check; refreshStatus calls whatever is
    // stored at that moment.
    static std::function<bool()> check = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    return check;
}

void TTrayAyarForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows the program asks for reload the radios, so an unsaved choice survives them.
    if (!event->spontaneous()) {
        restoreControls();
        FormShow();
    }
}

void TTrayAyarForm::FormShow() { refreshStatus(); }

void TTrayAyarForm::restoreControls()
{
    settings::IniFile ini;
    (void)ini.load(formlarPath());
    using settings::PlacementStore;
    const bool first =
        PlacementStore::controlValue(ini, section(), QStringLiteral("cxRadioButton1"), QStringLiteral("Checked"), true)
            .toBool();
    const bool second =
        PlacementStore::controlValue(ini, section(), QStringLiteral("cxRadioButton2"), QStringLiteral("Checked"), false)
            .toBool();
    // Only second true with first false picks button 2. Both true, both false, or missing entries
    // (defaults true, false) all give button 1.
    if (second && !first)
        cxRadioButton2->setChecked(true);
    else
        cxRadioButton1->setChecked(true);
    // The Tag is only read here and written back; suiButton2Click sets it to 1, so after Tamam the
    // section holds Tag 1.
    m_radioButton1Tag =
        PlacementStore::controlValue(ini, section(), QStringLiteral("cxRadioButton1"), QStringLiteral("Tag"), 0)
            .toInt();
}

void TTrayAyarForm::storeControls()
{
    settings::IniFile ini;
    (void)ini.load(formlarPath());
    using settings::PlacementStore;
    PlacementStore::setControlValue(ini, section(), QStringLiteral("cxRadioButton1"), QStringLiteral("Checked"),
                                    cxRadioButton1->isChecked());
    PlacementStore::setControlValue(ini, section(), QStringLiteral("cxRadioButton2"), QStringLiteral("Checked"),
                                    cxRadioButton2->isChecked());
    PlacementStore::setControlValue(ini, section(), QStringLiteral("cxRadioButton1"), QStringLiteral("Tag"),
                                    m_radioButton1Tag);
    // A failed load is ignored and the values are written anyway; only a failed save is reported.
    if (Result<void> saved = ini.saveAs(formlarPath()); !saved)
        ui::MessageBox::showError(saved.error(), this);
}

void TTrayAyarForm::refreshStatus()
{
    // The process is looked up by the companion's file name, so any process with that name counts
    // as running.
    const bool running = platform::ProcessList::isProcessRunning(companionFileName());
    Label2->setText(running ? runningText() : notRunningText());
    suiButton1->setText(running ? QStringLiteral("Durdur") : QStringLiteral("Çalıştır"));
    const bool tray = trayAvailable()();
    NoTrayLabel->setVisible(!tray);
    // Needs both no tray and a running companion, since the button works by starting a second copy
    // that hands over.
    CommandsButton->setVisible(!tray && running);
    setFixedSize(430, tray ? 206 : 254);
}

void TTrayAyarForm::CommandsButtonClick()
{
    // The second start hands over to the running companion and ends.
    (void)platform::ProcessList::startDetached(companionPath());
}

void TTrayAyarForm::suiButton1Click()
{
    // The branch follows the text refreshStatus set at the last check, not a fresh process lookup.
    if (suiButton1->text() == QStringLiteral("Çalıştır")) {
        // A missing program file starts nothing; the status says so.
        (void)platform::ProcessList::startDetached(companionPath());
        refreshStatus();
        return;
    }
    const ui::MessageBox::Answer answer = ui::MessageBox::show(
        {QStringLiteral("D İ K K A T"), stopQuestion(), ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::YesNo},
        this);
    // The wait is skipped when the user answers No or no process was ended.
    if (answer == ui::MessageBox::Answer::Yes
        && platform::ProcessList::terminateProcessesByName(companionFileName()) > 0) {
        // The companion writes its notes' places on its way out; the status waits for it, briefly.
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms up to kStopWaitMs. The loop blocks the event loop, so the dialog does
        // not repaint while it waits.
        while (platform::ProcessList::isProcessRunning(companionFileName()) && waited.elapsed() < kStopWaitMs)
            QThread::msleep(50);
    }
    refreshStatus();
}

void TTrayAyarForm::suiButton2Click()
{
    // Set before closing so storeControls writes 1; Escape and the close button leave the restored
    // value.
    m_radioButton1Tag = 1;
    close();
}

// Escape goes through close, so closeEvent writes the settings and the autostart entry just as for
// Tamam.
void TTrayAyarForm::reject() { close(); }

bool TTrayAyarForm::FormClose()
{
    if (cxRadioButton1->isChecked()) {
        // With button 1 the autostart entry points at the companion; a failure returns false and
        // closeEvent keeps the window open. A failed removal is only shown, and the window still
        // closes.
        if (Result<void> written =
                platform::Autostart::install(autostartEntry(), QStringLiteral("Lorvan Tray"), companionPath());
            !written) {
            ui::MessageBox::showError(written.error(), this);
            return false;
        }
    } else if (Result<void> removed = platform::Autostart::remove(autostartEntry()); !removed) {
        ui::MessageBox::showError(removed.error(), this);
    }
    return true;
}

void TTrayAyarForm::closeEvent(QCloseEvent *event)
{
    // The placement has been written by now (the placement store sees the close first); the three
    // control values follow it in the section.
    storeControls();
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Every close that gets past FormClose, including Escape and the close button, ends with the
    // Accepted result.
    done(QDialog::Accepted);
}

} // namespace lorvan::app
