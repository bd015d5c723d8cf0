#pragma once

#include <QByteArray>
#include <QString>

namespace lorvan::text {

// Turkish casing and alphabetical order. The rules are the program's own, not the locale's:
// the result must not depend on the machine's language settings.
class Turkish {
public:
    // Upper-cases Windows-1254 bytes the way the database's search columns expect it.
    // Only the basic Latin and the Turkish letters change; the length never does.
    static QByteArray buyukYapBytes(const QByteArray &win1254);

    // The same rule on text; characters the code page cannot hold pass unchanged.
    static QString buyukYap(const QString &text);

    // Lower case with the Turkish dotted/dotless i (I -> ı, İ -> i).
    static QString lower(const QString &text);

    // Alphabetical order: a b c ç d e f g ğ h ı i j k l m n o ö p r s ş t u ü v y z, letters compared
    // case-insensitively first, then equal-looking texts ordered by their characters so the order is total.
    // Negative, zero or positive as for strcmp. Does not allocate.
    static int compare(const QString &a, const QString &b);
    static int compare(QStringView a, QStringView b);

    // For std::sort and friends.
    static bool lessThan(const QString &a, const QString &b) { return compare(a, b) < 0; }
};

} // namespace lorvan::text
