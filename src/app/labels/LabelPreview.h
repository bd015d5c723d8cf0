#pragma once

#include "core/Result.h"
#include "core/labels/LabelReportGeometry.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateItem.h"

#include <QList>

#include <functional>

class QWidget;

namespace lorvan::app {

// What the wizard's "Önizleme" asks for: the labels of every card, from the first position of
// the first sheet, laid out from a template that is not stored yet, each label's outline drawn.
struct LabelPreviewRequest {
    labels::LabelTemplate labelTemplate;
    QList<labels::TemplateItem> items;
    labels::LabelReportGeometry geometry;
    bool allCards = true;
    qint64 startPosition = 1;
};

// The one door from the wizard to the label report: the label print window installs the handler
// that builds the "Etiket" layout and shows it in the preview window. Until one is installed
// the layout counts as missing.
class LabelPreview {
public:
    using Handler = std::function<Result<void>(const LabelPreviewRequest &request, QWidget *parent)>;

    static void setHandler(Handler handler);
    static void clearHandler();
    static bool hasHandler();

    // The handler's result, or "Rapor Dosyası Bulunamıyor.." without one.
    static Result<void> show(const LabelPreviewRequest &request, QWidget *parent);
};

} // namespace lorvan::app
