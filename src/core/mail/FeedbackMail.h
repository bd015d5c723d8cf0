#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::mail {

// The fields of the feedback window and the mail made of them.
struct FeedbackMail {
    QString konu;
    QString adSoyad;
    QString firma;
    QString mail;
    QString telefon;
    QString yorum;
    QString dateText; // the current date as the user's short date format writes it
    QString timeText; // the current time in the long time format

    QString subject() const { return konu; }
    QStringList bodyLines() const;
};

} // namespace lorvan::mail
