#pragma once

#include <QString>

namespace lorvan::text {

// How the program trims what the user typed before deciding that a name, a note or a search text is empty.
class Trim {
public:
    // Leading and trailing blanks and control characters removed: every character up to the blank
    // (U+0000 to U+0020) counts, nothing else does, so a no-break space or a Turkish letter is kept
    // where QString::trimmed would not decide the same way.
    static QString blanksAndControls(const QString &text);
};

} // namespace lorvan::text
