#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::mail {

// The fields of the free sign-up window and the mail made of them.
struct SignupMail {
    QString adSoyad;
    QString firma;
    QString mail;
    QString telefon;
    QString cep;
    QString dogumTarihi; // as shown in its box, empty when none
    QString ilceIl;
    QString cinsiyet;
    QString adres;
    QString dateText;
    QString timeText;

    static QString subject() { return QStringLiteral("Kayıt Formu"); }
    QStringList bodyLines() const;
};

} // namespace lorvan::mail
