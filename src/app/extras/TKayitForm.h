/*
 * Declares the sign-up form: a MailFormBase that checks the name through m_adSoyad and has fixed
 * sent and failed texts.
 */
#pragma once

#include "app/extras/MailFormBase.h"

class QComboBox;
class QPlainTextEdit;

namespace lorvan::ui {
class DataDateBox;
}

namespace lorvan::app {

// "Ücretsiz Kayıt olun..": the user's contact details to the maker's mailing list by mail.
class TKayitForm : public MailFormBase {
    Q_OBJECT
public:
    explicit TKayitForm(QWidget *parent = nullptr);

protected:
    // Leaves checkFields as the base's, so only an empty name stops a sign-up.
    QLineEdit *nameEdit() const override { return m_adSoyad; }
    mail::MailMessage buildMessage(const QDateTime &now) const override;
    QString sentText() const override { return QStringLiteral("Kayıt işlemi gerçekleşti...."); }
    QString failedText() const override { return QStringLiteral("Kayıt Yapılamadı.."); }

private:
    QLineEdit *m_adSoyad;
    QLineEdit *m_firma;
    QLineEdit *m_mail;
    QLineEdit *m_telefon;
    QLineEdit *m_cep;
    ui::DataDateBox *m_dogumTarihi;
    QComboBox *m_cinsiyet;
    QLineEdit *m_ilceIl;
    QPlainTextEdit *m_adres;
};

} // namespace lorvan::app
