#pragma once

#include "core/labels/LabelTemplate.h"

#include <QString>

namespace lorvan::labels {

// One ready-made label sheet: a maker's product with its layout. The lengths are exact to 0.01 mm;
// the right and bottom margins are what is left of the paper beside and below the labels (the
// bottom one below the last row's vertical gap, as the label grid counts every row with its gap).
struct CatalogueSheet {
    QString maker; // "Avery"
    QString code; // the maker's product code, "L7160"
    QString paper; // "A4", "Letter", or the paper size in millimetres
    QString description;
    int columns = 0;
    int rows = 0;
    ExactSheet sheet;
    // Why the sheet cannot be printed (round labels, several layouts on one sheet); empty when it can.
    QString unsupported;
    // The file the sheet came from.
    QString source;

    // "Avery L7160 - 21 etiket, 63,5 x 38,1 mm (A4)", as the wizard lists it.
    QString title() const;
    // The sheet as a template: whole millimetres rounded as the wizard rounds them, the exact sheet beside.
    LabelTemplate toTemplate() const;

    // A sheet from its layout: paper, labels per row and column, label size, the first label's
    // corner and the gaps between labels, all in hundredths of a millimetre.
    static CatalogueSheet fromLayout(qint64 pageWidth, qint64 pageHeight, int columns, int rows, qint64 labelWidth,
                                     qint64 labelHeight, qint64 left, qint64 top, qint64 horizontalGap,
                                     qint64 verticalGap);
};

} // namespace lorvan::labels
