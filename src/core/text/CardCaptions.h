#pragma once

#include <QList>
#include <QString>

namespace lorvan::text {

// A KART column and the Turkish caption the program shows for it.
struct CardCaption {
    QString column;
    QString caption;
};

// The captions of the card's own fields ("Adı", "İş Adresi 1", "E-Mail" …), in the order the card
// goes through them: the one table that CSV files (their headers, in and out) and the label
// designer's field lists take the names from.
class CardCaptions {
public:
    static const QList<CardCaption> &all();
    // The caption of a column named as the database names it; empty for a column not in the table.
    static QString of(const QString &column);
};

} // namespace lorvan::text
