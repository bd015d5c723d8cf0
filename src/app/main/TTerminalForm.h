#pragma once

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace lorvan::app {

// "Terminal Ayarları": whether this machine uses a host's database, where that is, and a test
// connection to it. Client.ini is written when the window closes; the programs use it at their
// next start.
class TTerminalForm : public QDialog {
    Q_OBJECT
public:
    explicit TTerminalForm(QWidget *parent = nullptr);
    ~TTerminalForm() override;

    // Status texts of the test connection.
    static QString connectedText() { return QStringLiteral("Bağlandı..."); }
    static QString disconnectedText() { return QStringLiteral("Bağlantı Kesildi..."); }
    static QString failedText() { return QStringLiteral("Bağlantı Sağlanamıyor..."); }

    bool testConnected() const { return TERMDB.isOpen(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void CheckBox1Change();
    void KlasorBtnClick();
    void VarsayilanBtnClick();
    void TestBtnClick();
    void KesBtnClick();
    void closeTestConnection();
    void setStatus(const QString &text, const QColor &colour);

    db::Connection TERMDB;
    db::Transaction TERMTS{&TERMDB};

    QCheckBox *m_terminal;
    QWidget *m_connectionGroup;
    QLineEdit *m_ip;
    QLineEdit *m_yol;
    QToolButton *m_folderButton;
    QToolButton *m_defaultButton;
    QLabel *m_status;
    QPushButton *m_testButton;
    QPushButton *m_disconnectButton;
    QPushButton *m_okButton;
    bool m_written = false;
};

} // namespace lorvan::app
