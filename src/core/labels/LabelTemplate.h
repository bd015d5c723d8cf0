#pragma once

#include "core/labels/FieldLookup.h"

#include <QString>

#include <optional>

namespace lorvan::labels {

// The ten lengths of a sheet in hundredths of a millimetre (6350 = 63.5 mm): exact for the
// fractions real label sheets are specified in, and whole numbers, so that sums and products add
// up without drift.
struct ExactSheet {
    qint64 leftMargin = 0;
    qint64 rightMargin = 0;
    qint64 topMargin = 0;
    qint64 bottomMargin = 0;
    qint64 pageWidth = 0;
    qint64 pageHeight = 0;
    qint64 labelWidth = 0;
    qint64 labelHeight = 0;
    qint64 horizontalGap = 0;
    qint64 verticalGap = 0;

    static double toMillimetres(qint64 hundredths) { return double(hundredths) / 100.0; }

    friend bool operator==(const ExactSheet &, const ExactSheet &) = default;
};

// One stored template (a SABLON row): the sheet and the label, every length in whole millimetres,
// and, where the template has them, the exact lengths beside (see TemplateStore). Values are taken
// as stored; zero, negative and huge values are representable, so every user of the geometry must
// go through TemplateChecks before dividing by it.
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
    // The lengths as typed, to 0.01 mm; without them the whole millimetres above are the sheet.
    std::optional<ExactSheet> exact;
    // Printer offset in tenths of a millimetre: the printout moves right and down by this much.
    int offsetX = 0;
    int offsetY = 0;

    // The wizard's starting values: an A4 sheet of 3 x 6 labels of 63 x 38 mm.
    static LabelTemplate defaults();

    // A SABLON row read as integers: NULL, as in every stored row the wizard did not write, reads 0.
    static LabelTemplate fromFields(const FieldLookup &field);
    // Every column but the key (the generator gives that on append), the name trimmed.
    FieldValues fieldValues() const;

    // The sheet every grid, fit check and printout works on: the exact lengths when there are
    // any, else the whole millimetres.
    ExactSheet sheet() const;

    // Horizontal page fit: the usable width between the side margins holds one full row of labels
    // with a gap between neighbours and none at the ends. Equality fits. Exact for every input.
    bool fitsAcross() const;
    // How far one row of labels reaches past the usable width, in hundredths of a millimetre;
    // 0 or less when it fits.
    qint64 acrossOverrun() const;

    // Height one row of labels takes, the gap below it included, in hundredths of a millimetre.
    qint64 rowPitch() const { return sheet().labelHeight + sheet().verticalGap; }

    friend bool operator==(const LabelTemplate &, const LabelTemplate &) = default;
};

} // namespace lorvan::labels
