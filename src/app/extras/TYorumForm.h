/*
 * Declares the comment form: a MailFormBase with the subject items, a check that the comment is
 * not empty, and fixed sent and failed texts.
 */
#pragma once

#include "app/extras/MailFormBase.h"

class QComboBox;
class QPlainTextEdit;

namespace lorvan::app {

// "Yorumlarınızı Bize İletin..": a comment to the maker by mail.
class TYorumForm : public MailFormBase {
    Q_OBJECT
public:
    explicit TYorumForm(QWidget *parent = nullptr);

    static QStringList konuItems();

protected:
    QLineEdit *nameEdit() const override { return m_adSoyad; }
    // Runs after MailFormBase's name check and before its internet test.
    bool checkFields() override;
    mail::MailMessage buildMessage(const QDateTime &now) const override;
    QString sentText() const override { return QStringLiteral("Mesaj Gönderildi.."); }
    QString failedText() const override { return QStringLiteral("Mesaj Gönderilemedi.."); }

private:
    QComboBox *m_konu;
    QLineEdit *m_adSoyad;
    QLineEdit *m_firma;
    QLineEdit *m_mail;
    QLineEdit *m_telefon;
    QPlainTextEdit *m_yorum;
};

} // namespace lorvan::app
