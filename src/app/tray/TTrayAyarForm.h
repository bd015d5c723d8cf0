#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace lorvan::app {

// "Lorvan Tray Ayarları": whether the tray companion runs (found by its executable's name), starting
// and stopping it, and whether the desktop starts it at log-on (the user's autostart entry
// "Morvex.desktop"). The choice and the mark that the settings were made (the first radio button's
// tag, 1 after "Tamam") are kept in Formlar.ini, section "TrayAyar".
class TTrayAyarForm : public QDialog {
    Q_OBJECT
public:
    explicit TTrayAyarForm(QWidget *parent = nullptr);
    ~TTrayAyarForm() override;

    QLabel *Label1;
    QLabel *Label2;
    QRadioButton *cxRadioButton1;
    QRadioButton *cxRadioButton2;
    QPushButton *suiButton1;
    QPushButton *suiButton2;
    // Where the desktop has no notification area: what that means, and the way to the companion's
    // commands (a second start makes the running companion show them).
    QLabel *NoTrayLabel;
    QPushButton *CommandsButton;

    int radioButton1Tag() const { return m_radioButton1Tag; }

    void suiButton1Click();
    void suiButton2Click();
    void refreshStatus();
    void CommandsButtonClick();

    static QString companionFileName() { return QStringLiteral("LorvanTray"); }
    static QString companionPath();
    static QString autostartEntry() { return QStringLiteral("Morvex"); }
    static QString section() { return QStringLiteral("TrayAyar"); }
    static QString runningText() { return QStringLiteral("Lorvan Tray programı çalışıyor"); }
    static QString notRunningText() { return QStringLiteral("Lorvan Tray programı çalışmıyor"); }
    static QString stopQuestion();
    static QString noTrayText();

    // Whether the desktop has a notification area; tests put in their own answer.
    static std::function<bool()> &trayAvailable();

    // How long "Durdur" waits for the companion to end before the status is read again.
    static constexpr int kStopWaitMs = 5000;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void restoreControls();
    void storeControls();
    bool FormClose();

    int m_radioButton1Tag = 0;
};

} // namespace lorvan::app
