#pragma once

#include <QString>

namespace lorvan::app {

// The query texts the card list sets on KartQR. Every filter is a new query; nothing is filtered
// in the program. User text enters only as a quoted SQL literal.
class CardQueries {
public:
    // "Tümü": every card.
    static QString all();
    // A letter button: full names beginning with the letter, upper-cased on both sides by the database.
    static QString letter(const QString &letter);
    // "123": full names beginning with a digit, one line per digit.
    static QString digits();
    // "Bul": the search text in Turkish upper case, trimmed, between "%" on both sides; an empty
    // text when nothing is left to search for.
    static QString searchPattern(const QString &text);
    // The search over full name and title; an empty text when there is nothing to search for.
    static QString search(const QString &text);
};

} // namespace lorvan::app
