#pragma once

#include "core/Result.h"
#include "core/labels/LabelTemplate.h"

namespace lorvan::labels {

// The rules a template must pass, each failing with the text the user sees.
class TemplateChecks {
public:
    // Leaving the wizard's first page, on the rounded values: a name, and one row fitting across.
    // "Etiket Eni ve Sayısı Sayfaya Sığmıyor", saying by how much the row is too wide.
    static QString doesNotFitMessage(qint64 overrunHundredths);

    static Result<void> firstPage(const LabelTemplate &labelTemplate);

    // Before any label grid or print layout is built from a template. Nothing stops such templates
    // from being stored, but a row of no height, no columns or no paper would divide by zero, and
    // on a sheet that holds no row every band would start yet another page, without end.
    static Result<void> printable(const LabelTemplate &labelTemplate);
};

} // namespace lorvan::labels
