#pragma once

#include "core/report/ReportBand.h"

#include <QList>
#include <QString>

namespace lorvan::ui {

// The designer's Turkish names of the band types, in the order bands print.
QString bandTitle(report::ReportBand::Type type);
const QList<report::ReportBand::Type> &bandTypes();

} // namespace lorvan::ui
