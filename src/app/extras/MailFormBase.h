#pragma once

#include "core/mail/MailMessage.h"
#include "core/mail/SmtpSender.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lorvan::mail {
class MailSendTask;
}

namespace lorvan::app {

// What the feedback and the sign-up windows share: the 443 × 425 window with its placement, the
// status panel at the bottom, "İptal" and Esc, and the send: checks, the internet test, the
// mail built from the fields and handed to the server off the window's thread. The window stays
// open and answering while the server talks; one press sends one mail.
class MailFormBase : public QDialog {
    Q_OBJECT
public:
    static QString waitingText() { return QStringLiteral("Gönderilmek üzere bekleniyor.."); }
    static QString sendingText() { return QStringLiteral("Gönderiliyor..Lütfen Bekleyiniz.."); }
    static QString timeoutLine() { return QStringLiteral("POP3 zaman aşımına uğradı.."); }

    QString statusText() const;
    bool isSending() const;

    // "Gönder" / "Kaydol".
    void suiButton1Click();
    // "İptal".
    void suiButton2Click();

protected:
    MailFormBase(const QString &title, const QString &placementSection, QWidget *parent);
    ~MailFormBase() override;

    // The field widgets go into this area (the window less its status panel), placed by coordinates.
    QWidget *fieldArea() const { return m_fieldArea; }
    QLabel *addCaption(const QString &text, int top);
    QLineEdit *addLineEdit(const QString &objectName, int top, int width = 249);
    void placeButtons(const QString &sendCaption, int top);

    virtual QLineEdit *nameEdit() const = 0;
    // Checks beyond the name; false stops the send (the check showed its own message).
    virtual bool checkFields() { return true; }
    virtual mail::MailMessage buildMessage(const QDateTime &now) const = 0;
    virtual QString sentText() const = 0;
    virtual QString failedText() const = 0;

    void keyPressEvent(QKeyEvent *event) override;

private:
    void setStatus(const QString &text);
    void sendFinished(const mail::SmtpSender::Outcome &outcome);

    QWidget *m_fieldArea;
    QLabel *m_status;
    QPushButton *m_sendButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    mail::MailSendTask *m_task;
};

} // namespace lorvan::app
