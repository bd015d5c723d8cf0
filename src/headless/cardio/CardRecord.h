#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lorvan::cardio {

// One card as it goes in or out of a file: KART columns by name, texts as QString, DOGUM_TARIHI
// as a QDate, KART_RESMI as the picture's bytes. Warnings say what was not taken from the file as
// it stood (a fourth phone number written into the notes, a second group …): nothing is dropped
// without a word.
struct CardRecord {
    QMap<QString, QVariant> fields;
    QStringList warnings;
    QStringList faults; // why the card cannot go in as it is (a date that is no date …)
    int sourceLine = 0; // where the card starts in its file (1-based), 0 when not from a file
    int id = 0; // KART_ID of a card read from the database

    QString text(const QString &field) const { return fields.value(field).toString(); }
    bool has(const QString &field) const;
    void set(const QString &field, const QVariant &value);
    // The name by which messages name the card: "Ali Veli", the firm's name, or "(adsız)".
    QString label() const;
};

} // namespace lorvan::cardio
