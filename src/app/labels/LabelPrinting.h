#pragma once

#include "core/Result.h"
#include "headless/labels/LabelReport.h"

#include <QString>

class QWidget;

namespace lorvan::app {

class TDM;

// The two label commands of the template selection window over the data module: the selected-card
// query on EtiketQR, the building of the "Etiket" layout, the pages previewed or printed, and the
// query closed afterwards whatever happened.
class LabelPrinting {
public:
    enum class Output { Preview, Print };

    static Result<void> run(TDM &dm, const StoredTemplate &stored, double pixelsPerMillimetre,
                            const QString &filterCondition, qint64 startPosition, Output output, QWidget *parent,
                            int copies = 1);

    // The test print of a template's label outlines, through the print dialog.
    static Result<void> printOutlines(const labels::LabelTemplate &labelTemplate, QWidget *parent);

    // Lets the template wizard's "Önizleme" show its labels over every card.
    static void installPreviewHandler();
};

} // namespace lorvan::app
