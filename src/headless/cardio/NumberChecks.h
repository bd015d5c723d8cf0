#pragma once

#include <QString>

namespace lorvan::cardio {

// The official checks of Turkish numbers, for the card editor's warnings (they never block
// storing). Blanks are ignored; an empty text is no fault. Each check returns an empty text for a
// good number and the warning otherwise.
class NumberChecks {
public:
    // T.C. Kimlik No: 11 digits, not starting with 0, the two check digits.
    static QString tcKimlik(const QString &text);
    // Vergi No: 10 digits with the check digit.
    static QString vergiNo(const QString &text);
    // IBAN (ISO 13616): country, check digits by mod 97; a Turkish IBAN has 26 characters.
    static QString iban(const QString &text);
    // The bank account boxes hold IBANs or old account numbers: only a text that starts with two
    // letters is checked as an IBAN.
    static QString ibanIfIban(const QString &text);

    // A phone number as the duplicate search compares it: digits only, a Turkish number as its ten
    // national digits ("0532 123 45 67", "+90 532 123 45 67", "0090532…" → "5321234567").
    static QString normalizedPhone(const QString &text);
};

} // namespace lorvan::cardio
