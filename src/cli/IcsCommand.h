#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::cli {

// The agenda through iCalendar files:
//   lorvan export-ics OUT.ics [--from DATE --to DATE]   (DATE: yyyy-MM-dd or dd.MM.yyyy; --to included)
//   lorvan import-ics IN.ics
int exportIcsCommand(const QStringList &args);
int importIcsCommand(const QStringList &args);
QString icsUsage();

} // namespace lorvan::cli
