/*
 * Checks Turkish identity numbers, tax numbers and IBANs, and normalises phone numbers. Each check
 * first compacts the text by dropping whitespace, '-' and '.'. It returns an empty text when
 * nothing is left or the number passes, and a Turkish warning otherwise; iban also upper-cases
 * before checking.
 */
#include "headless/cardio/NumberChecks.h"

namespace lorvan::cardio {

namespace {

QString compact(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            out += c;
    return out;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Callers run allDigits first, so every character here is '0'–'9'.
int digit(const QString &text, int i) { return text.at(i).unicode() - '0'; }

} // namespace

QString NumberChecks::tcKimlik(const QString &text)
{
    const QString n = compact(text);
    if (n.isEmpty())
        return {};
    if (n.size() != 11 || !allDigits(n))
        return QStringLiteral("T.C. Kimlik No 11 haneli bir sayı olmalı.");
    if (digit(n, 0) == 0)
        return QStringLiteral("T.C. Kimlik No 0 ile başlamaz.");
    const int odd = digit(n, 0) + digit(n, 2) + digit(n, 4) + digit(n, 6) + digit(n, 8);
    const int even = digit(n, 1) + digit(n, 3) + digit(n, 5) + digit(n, 7);
    // The tenth digit is seven times the sum at odd places minus the sum at even places, mod 10,
    // with +10 keeping it non-negative. For "10000000146": odd 2, even 0, tenth 14 mod 10 = 4, and
    // 1+1+4 = 6 is the eleventh.
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int firstTen = 0;
    for (int i = 0; i < 10; ++i)
        firstTen += digit(n, i);
    if (tenth != digit(n, 9) || firstTen % 10 != digit(n, 10))
        return QStringLiteral("T.C. Kimlik No'nun kontrol haneleri tutmuyor.");
    return {};
}

QString NumberChecks::vergiNo(const QString &text)
{
    const QString n = compact(text);
    if (n.isEmpty())
        return {};
    if (n.size() != 10 || !allDigits(n))
        return QStringLiteral("Vergi No 10 haneli bir sayı olmalı.");
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const int t = (digit(n, i) + (9 - i)) % 10;
        int v = (t * (1 << (9 - i))) % 9;
        // A non-zero t whose product is divisible by 9 counts as 9, not 0. For a first digit 0, t
        // = 9 and 9·512 mod 9 = 0, which becomes 9.
        if (t != 0 && v == 0)
            v = 9;
        sum += v;
    }
    // The check digit completes the sum to a multiple of 10.
    if ((10 - sum % 10) % 10 != digit(n, 9))
        return QStringLiteral("Vergi No'nun kontrol hanesi tutmuyor.");
    return {};
}

QString NumberChecks::iban(const QString &text)
{
    const QString n = compact(text).toUpper();
    if (n.isEmpty())
        return {};
    if (n.size() < 15 || n.size() > 34 || !n.at(0).isLetter() || !n.at(1).isLetter())
        return QStringLiteral("IBAN iki harfli ülke kodu ile başlayan 15-34 karakter olmalı.");
    if (n.startsWith(QLatin1String("TR")) && n.size() != 26)
        return QStringLiteral("TR ile başlayan IBAN 26 karakter olmalı.");
    // Country code and check digits move to the end before the mod-97 test.
    const QString moved = n.mid(4) + n.left(4);
    int rest = 0;
    for (const QChar c : moved) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            rest = (rest * 10 + (c.unicode() - '0')) % 97;
        } else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            const int value = c.unicode() - 'A' + 10;
            // Letters count as A = 10 … Z = 35, two decimal digits, hence the ×100; reducing at
            // each step keeps rest below 97.
            rest = (rest * 100 + value) % 97;
        } else {
            return QStringLiteral("IBAN yalnızca harf ve rakam içerir.");
        }
    }
    if (rest != 1)
        return QStringLiteral("IBAN'ın kontrol haneleri tutmuyor.");
    return {};
}

QString NumberChecks::ibanIfIban(const QString &text)
{
    const QString n = compact(text);
    if (n.size() < 2 || !n.at(0).isLetter() || !n.at(1).isLetter())
        return {};
    // The original text goes on to iban, which compacts it again; fewer than two characters give
    // no warning.
    return iban(text);
}

QString NumberChecks::normalizedPhone(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.startsWith(QLatin1String("00")))
        digits = digits.mid(2);
    // Numbers that fit neither rule keep all their digits: "+49 30 1234567" gives "49301234567".
    if (digits.startsWith(QLatin1String("90")) && digits.size() == 12)
        return digits.mid(2);
    if (digits.startsWith(QLatin1Char('0')) && digits.size() == 11)
        return digits.mid(1);
    return digits;
}

} // namespace lorvan::cardio
