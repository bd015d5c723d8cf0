#pragma once

#include "core/barcode/Symbology.h"
#include "core/labels/FieldLookup.h"

#include <QString>

#include <optional>

namespace lorvan::labels {

// One text box placed on a template's label (an ALANLAR row). Position and size are design
// pixels of the screen the template was drawn on, relative to the label's top-left corner.
// The wizard stores whole pixels, but the columns are floating point, so a row is kept as read.
struct TemplateItem {
    // DURUM: 0 shows a card column, anything else prints the text as it is.
    enum class Kind { CardField = 0, CustomText = 1 };

    int id = 0; // ALANLAR_ID
    int templateId = 0; // SABLON_ID of the owning template
    Kind kind = Kind::CardField; // DURUM
    QString text; // ALAN_ADI: a KART column name, or the custom text itself
    double left = 0; // SOL
    double top = 0; // UST
    double width = 0; // EN
    double height = 0; // BOY
    int fontSize = 8; // FONT_SIZE, points
    bool bold = false; // KOYU
    bool italic = false; // ITALIK

    // A barcode item prints its card field or text as a code instead (BARKOD_TURU, NULL for a text item, as in
    // every row stored before barcodes); with BARKOD_ICERIK 1 it prints the whole card as a vCard.
    std::optional<barcode::Symbology> barcode;
    bool barcodeOfCard = false;
    bool isBarcode() const { return barcode.has_value(); }

    static Kind kindFromDurum(int durum) { return durum == 0 ? Kind::CardField : Kind::CustomText; }
    int durum() const { return kind == Kind::CardField ? 0 : 1; }

    // An ALANLAR row; NULL numbers read 0, so a NULL DURUM is a card field as it always was.
    static TemplateItem fromFields(const FieldLookup &field);
    // Every column but the key, with the owning template's key and (trimmed) name copied in.
    FieldValues fieldValues(int owningTemplateId, const QString &owningTemplateName) const;

    friend bool operator==(const TemplateItem &, const TemplateItem &) = default;
};

} // namespace lorvan::labels
