#pragma once

#include "core/barcode/Symbology.h"
#include "core/labels/FieldLookup.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lorvan::labels {

// One text box placed on a template's label (an ALANLAR row). Position and size are design
// pixels of the screen the template was drawn on, relative to the label's top-left corner.
// The wizard stores whole pixels, but the columns are floating point, so a row is kept as read.
struct TemplateItem {
    // DURUM: 0 shows a card column, anything else prints the text as it is. An address block of
    // several card columns is stored with DURUM 1 and ADRES_BLOGU 1, so that a program reading only
    // DURUM prints its column list as a text rather than failing on it.
    enum class Kind { CardField = 0, CustomText = 1, AddressBlock = 2 };
    // SIGDIR: what happens to a text too large for its box. NULL (AsBefore) draws it as templates
    // always were drawn; the wizard gives new items Shrink.
    enum class Fit { AsBefore = 0, Wrap = 1, Shrink = 2, Ellipsis = 3 };
    enum class Align { Left = 0, Centre = 1, Right = 2 };
    static constexpr int kDefaultMinimumFontSize = 6;
    // ALAN_ADI of an address block: its columns, one per line, joined by this.
    static constexpr char16_t kAddressSeparator = u';';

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

    // The style columns added at the end of ALANLAR; NULL in a template stored before them.
    QString fontFamily; // FONT_ADI; empty: the label layout's font
    int colour = -1; // RENK, 0xRRGGBB; -1: black, as before
    Align align = Align::Left; // YATAY_HIZA
    Fit fit = Fit::AsBefore; // SIGDIR
    int minimumFontSize = 0; // EN_KUCUK_FONT, points; 0: kDefaultMinimumFontSize

    // A barcode item prints its card field or text as a code instead (BARKOD_TURU, NULL for a text item, as in
    // every row stored before barcodes); with BARKOD_ICERIK 1 it prints the whole card as a vCard.
    std::optional<barcode::Symbology> barcode;
    bool barcodeOfCard = false;
    bool isBarcode() const { return barcode.has_value(); }

    static Kind kindFromDurum(int durum) { return durum == 0 ? Kind::CardField : Kind::CustomText; }
    int durum() const { return kind == Kind::CardField ? 0 : 1; }

    // An address block's columns in their order; nothing for other kinds.
    QStringList addressColumns() const;
    static QString addressText(const QStringList &columns);

    // An ALANLAR row; NULL numbers read 0, so a NULL DURUM is a card field as it always was.
    static TemplateItem fromFields(const FieldLookup &field);
    // Every column but the key, with the owning template's key and (trimmed) name copied in.
    FieldValues fieldValues(int owningTemplateId, const QString &owningTemplateName) const;
    // The style columns, kept apart: they are written only for an item that has a style of its own,
    // so an item without one is stored exactly as before they existed.
    bool hasOwnStyle() const;
    FieldValues styleValues() const;

    friend bool operator==(const TemplateItem &, const TemplateItem &) = default;
};

} // namespace lorvan::labels
