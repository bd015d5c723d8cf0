/*
 * Appends report lines to the file the environment variable names; when it is unset or empty,
 * nothing is written.
 */
#include "tray/TestReport.h"

#include <QFile>

namespace lorvan::tray {

namespace {
QString reportPath() { return qEnvironmentVariable("LORVAN_TRAY_REPORT"); }
} // namespace

bool TestReport::isOn() { return !reportPath().isEmpty(); }

void TestReport::line(const QString &text)
{
    // Read on the first call only, while isOn() reads the variable again each time.
    static const QString path = reportPath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((text + QLatin1Char('\n')).toUtf8());
}

} // namespace lorvan::tray
