#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan::db {
class Transaction;
}

namespace lorvan::cardio {

// Cards that are probably the same person or firm: the same mobile number (compared as national
// digits), the same mail address (letter case aside), or the same full name under Turkish case
// folding where i, ı, İ and I count as one letter (a name typed without Turkish letters, "ISMAIL",
// meets "İsmail"). Cards linked through any chain of these form one group.
class DuplicateFinder {
public:
    struct Card {
        int id = 0;
        QString name;
        QStringList mobiles;
        QString mail;
    };
    struct Group {
        QList<int> ids; // ascending
        QStringList reasons; // "Cep: 5321234567", "E-Mail: a@b.tr", "Ad: ismail kaya"
    };

    static QList<Group> find(const QList<Card> &cards);
    // Reads every card's key columns and finds the groups.
    static Result<QList<Group>> find(db::Transaction *transaction);

    // The comparison forms.
    static QString nameKey(const QString &name);
    static QString mailKey(const QString &mail);
    // The national digits of a phone number, empty when too short to tell cards apart.
    static QString phoneKey(const QString &phone);
};

} // namespace lorvan::cardio
