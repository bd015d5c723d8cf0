#pragma once

#include "core/labels/FieldLookup.h"

#include <QString>

namespace lorvan::labels {

// One stored template (a SABLON row): the sheet and the label, every length in whole millimetres.
// Values are taken as stored; zero, negative and huge values are representable, so every user of
// the geometry must go through TemplateChecks before dividing by it.
struct LabelTemplate {
    int id = 0; // SABLON_ID
    QString name; // SABLON_ADI
    int leftMargin = 0; // SOL_BOSLUK
    int rightMargin = 0; // SAG_BOSLUK
    int topMargin = 0; // UST_BOSLUK
    int bottomMargin = 0; // ALT_BOSLUK
    int pageWidth = 0; // SAYFA_ENI
    int pageHeight = 0; // SAYFA_BOYU
    int labelWidth = 0; // ETIKET_ENI
    int labelHeight = 0; // ETIKET_BOYU
    int horizontalGap = 0; // YATAY_MESAFE, between two labels of a row
    int verticalGap = 0; // DIKEY_MESAFE, below every row
    int columnCount = 0; // KOLON_SAYISI

    // The wizard's starting values: an A4 sheet of 3 x 6 labels of 63 x 38 mm.
    static LabelTemplate defaults();

    // A SABLON row read as integers: NULL, as in every stored row the wizard did not write, reads 0.
    static LabelTemplate fromFields(const FieldLookup &field);
    // Every column but the key (the generator gives that on append), the name trimmed.
    FieldValues fieldValues() const;

    // Horizontal page fit: the usable width between the side margins holds one full row of labels
    // with a gap between neighbours and none at the ends. Equality fits. Exact for every int input.
    bool fitsAcross() const;

    // Height one row of labels takes, the gap below it included; 64 bits so that no sum overflows.
    qint64 rowPitch() const { return qint64(labelHeight) + verticalGap; }

    friend bool operator==(const LabelTemplate &, const LabelTemplate &) = default;
};

} // namespace lorvan::labels
