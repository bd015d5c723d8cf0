#pragma once

#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateItem.h"

#include <QList>

namespace lorvan::app {

// A stored template with its items, as the label printout needs it.
struct StoredTemplate {
    labels::LabelTemplate labelTemplate;
    QList<labels::TemplateItem> items;
};

} // namespace lorvan::app
