#pragma once

#include <QString>

namespace lorvan::labels {

// One text box placed on a template's label (an ALANLAR row). Position and size are design
// pixels of the screen the template was drawn on, relative to the label's top-left corner.
struct TemplateItem {
    // DURUM: 0 shows a card column, anything else prints the text as it is.
    enum class Kind { CardField = 0, CustomText = 1 };

    int id = 0;                  // ALANLAR_ID
    int templateId = 0;          // SABLON_ID of the owning template
    Kind kind = Kind::CardField; // DURUM
    QString text;                // ALAN_ADI: a KART column name, or the custom text itself
    int left = 0;                // SOL
    int top = 0;                 // UST
    int width = 0;               // EN
    int height = 0;              // BOY
    int fontSize = 8;            // FONT_SIZE, points
    bool bold = false;           // KOYU
    bool italic = false;         // ITALIK

    static Kind kindFromDurum(int durum) { return durum == 0 ? Kind::CardField : Kind::CustomText; }
    int durum() const { return kind == Kind::CardField ? 0 : 1; }

    friend bool operator==(const TemplateItem &, const TemplateItem &) = default;
};

} // namespace lorvan::labels
