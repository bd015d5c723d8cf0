// The tray companion: an icon in the notification area, the agenda's reminders and the desktop notes.
#include "core/settings/ProgramFolder.h"
#include "db/FirebirdEnvironment.h"
#include "tray/SingleInstance.h"
#include "tray/TForm1.h"
#include "tray/TerminationWatcher.h"
#include "tray/TestReport.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    lorvan::tray::TerminationWatcher::start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LorvanTray"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lorvan Tray"));
    // Closing the last note or the reminder window does not end the companion.
    QApplication::setQuitOnLastWindowClosed(false);
    lorvan::ui::Style::apply(app);

    lorvan::tray::SingleInstance instance;
    if (!instance.acquire()) {
        // Started again (from the application menu, or where there is no tray icon to click): the
        // running companion shows its commands, and this one ends.
        if (instance.askFirstToShowCommands()) {
            lorvan::tray::TestReport::line(QStringLiteral("commands-in-first"));
            return 0;
        }
        lorvan::tray::TestReport::line(QStringLiteral("already-running"));
        lorvan::ui::MessageBox::information(lorvan::tray::SingleInstance::alreadyRunningText());
        return 0;
    }

    // Before the first Firebird call: the engine's root and lock folder live in the program folder.
    lorvan::db::FirebirdEnvironment::useProgramFolder(lorvan::settings::ProgramFolder::path());

    lorvan::tray::TForm1 form;
    QObject::connect(&instance, &lorvan::tray::SingleInstance::showCommandsRequested, &form,
                     &lorvan::tray::TForm1::showCommandWindow);
    QObject::connect(
        &form, &lorvan::tray::TForm1::endRequested, &app, [](int code) { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
    const int rc = app.exec();
    lorvan::tray::TestReport::line(QStringLiteral("ended %1").arg(rc));
    return rc;
}
