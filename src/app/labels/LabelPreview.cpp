/*
 * Keeps one process-wide preview handler in a function-local static. show forwards each request to
 * that handler. With none installed, show returns the missing-report error, so callers need no
 * check of their own.
 */
#include "app/labels/LabelPreview.h"

namespace lorvan::app {

namespace {

LabelPreview::Handler &handler()
{
    static LabelPreview::Handler h;
    return h;
}

} // namespace

void LabelPreview::setHandler(Handler h) { handler() = std::move(h); }

void LabelPreview::clearHandler() { handler() = nullptr; }

bool LabelPreview::hasHandler() { return bool(handler()); }

Result<void> LabelPreview::show(const LabelPreviewRequest &request, QWidget *parent)
{
    if (!handler())
        return Error{QStringLiteral("Rapor Dosyası Bulunamıyor.."), {}};
    return handler()(request, parent);
}

} // namespace lorvan::app
