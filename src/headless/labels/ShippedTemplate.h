#pragma once

#include "core/Result.h"
#include "headless/labels/StoredTemplate.h"

namespace lorvan::db {
class Transaction;
}

namespace lorvan::app {

// The ready template a new database starts with: the common A4 sheet of 21 address labels of
// 63.5 x 38.1 mm, each label one address block (firm, name, address lines, district and town)
// that leaves out empty and repeated lines and shrinks a long address to fit.
class ShippedTemplate {
public:
    static QString name() { return QStringLiteral("Adres Etiketi 21'li (63,5 x 38,1 mm)"); }
    // Its items are laid out in design pixels of a 96-dpi screen, as the wizard stores them.
    static constexpr double kPixelsPerMillimetre = 96.0 / 25.4;

    static StoredTemplate make();
    // Stores it unless a template of that name is there; true when it was added. Committed.
    static Result<bool> addTo(db::Transaction *transaction);
};

} // namespace lorvan::app
