#pragma once

#include <QString>

namespace lorvan::labels {

// The Turkish caption of each KART column a label may show, as the card window names its
// fields ("İş Adresi 1", "Cep Tel 1"); the one table the label designer's lists take them from.
class CardFieldCaptions {
public:
    // The caption of a column (case-insensitive); an unknown column is shown by its own name.
    static QString caption(const QString &column);
    static bool hasCaption(const QString &column);
};

} // namespace lorvan::labels
