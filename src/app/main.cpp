// The main program: splash, data module and connection, then the main window.
#include "app/data/TDM.h"
#include "app/main/SplashForm.h"
#include "app/main/TAnaForm.h"
#include "app/main/TTerminalForm.h"
#include "core/settings/ProgramFolder.h"
#include "db/FirebirdEnvironment.h"
#include "ui/Style.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvan20"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmor Lorvan 2.0"));
    lorvan::ui::Style::apply(app);

    // Before the first Firebird call: the engine's root and lock folder live in the program folder.
    lorvan::db::FirebirdEnvironment::useProgramFolder(lorvan::settings::ProgramFolder::path());

    std::unique_ptr<lorvan::app::TDM> dm;
    {
        lorvan::app::SplashForm splash;
        splash.startup().openTerminalSettings = [] {
            lorvan::app::TTerminalForm form;
            form.exec();
        };
        splash.exec();
        dm = splash.startup().takeDataModule();
        if (splash.outcome() != lorvan::app::Startup::Outcome::Connected)
            return 1;
    }

    // Its first showing restores the layouts, opens the agenda and notes and lists every card.
    lorvan::app::TAnaForm mainWindow(dm.get());
    mainWindow.show();
    const int rc = app.exec();
    dm.reset();
    return rc;
}
