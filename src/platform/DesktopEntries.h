#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

namespace lorvan::platform {

// The application menu's entries of both programs: "Lorvan20.desktop" and "LorvanTray.desktop" in the
// user's $XDG_DATA_HOME/applications (~/.local/share/applications), each starting the executable of
// one program folder and showing that folder's own icon. Nothing is written anywhere else.
class DesktopEntries {
public:
    static QString folder();
    // The entries' file names, main program first.
    static QStringList fileNames();

    // Writes the entries of the programs that programFolder holds (each whole or not at all) and
    // returns their paths; a program missing from the folder gets no entry, so that the menu never
    // offers what cannot start. Fails when the folder holds neither program.
    static Result<QStringList> install(const QString &programFolder);
};

} // namespace lorvan::platform
