/*
 * Goster runs a THkForm modally on the stack, so it is freed when exec returns.
 */
#include "app/extras/TVelmorHK.h"

#include "app/extras/THkForm.h"

namespace lorvan::app {

TVelmorHK::TVelmorHK(QObject *parent) : QObject(parent) { }

void TVelmorHK::Goster(QWidget *parent)
{
    THkForm form(parent);
    form.exec();
}

} // namespace lorvan::app
