#pragma once

#include <QString>

class QWidget;

namespace lorvan::report {
class Report;
}

namespace lorvan::app {

// The path of a report file in Raporlar/ below the program folder ("<name>.fr3"). When it is missing the
// user is told ("Rapor Dosyası Bulunamıyor..") and the path is empty.
QString RaporYolu(const QString &name, QWidget *parent = nullptr);

// Clears the layout and loads the file of that path; nothing is loaded from an empty path, so the caller
// goes on with an empty report. A file that cannot be read is shown as an error and also leaves it empty.
void loadReportLayout(report::Report *layout, const QString &path, QWidget *parent = nullptr);

} // namespace lorvan::app
