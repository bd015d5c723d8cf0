#pragma once

#include <QString>

namespace lorvan::report {
class DataSource;
}

namespace lorvan::cardio {

// The current card of a dataset as a short vCard 3.0 for a QR code: the standard properties a phone's
// contacts take (name, firm, title, numbers, mail, web, addresses, birthday, group). The picture, the notes and
// our own X-LORVAN- columns are left out: they would make the code too dense to read from a label.
class CardQrVCard {
public:
    static QString text(const report::DataSource &row);
};

} // namespace lorvan::cardio
