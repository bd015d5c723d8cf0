/*
 * Finds a report file and loads it into a layout. The empty path returned for a missing file is
 * what makes loadReportLayout skip loading.
 */
#include "app/reports/RaporYolu.h"

#include "core/report/Report.h"
#include "headless/cardreports/CardReports.h"
#include "ui/MessageBox.h"

#include <QFileInfo>

namespace lorvan::app {

QString RaporYolu(const QString &name, QWidget *parent)
{
    const QString path = CardReports::layoutPath(name);
    if (QFileInfo(path).isFile())
        return path;
    ui::MessageBox::show({QStringLiteral(".:: ! ::."), QStringLiteral("Rapor Dosyası Bulunamıyor.."),
                          ui::MessageBox::Icon::Warning, ui::MessageBox::Buttons::Ok},
                         parent);
    return {};
}

void loadReportLayout(report::Report *layout, const QString &path, QWidget *parent)
{
    layout->clear();
    if (path.isEmpty())
        return;
    if (auto loaded = layout->loadFromFile(path); !loaded) {
        // Clearing a second time means a failed load never leaves part of the file in the layout;
        // the caller gets either the file or an empty report.
        layout->clear();
        ui::MessageBox::showError(loaded.error(), parent);
    }
}

} // namespace lorvan::app
