#pragma once

#include <QString>

namespace lorvan::settings {

// The folder the program runs from and the folders it keeps beside itself:
// IniFile/ (settings), VMData/ (the local database), Raporlar/ (report layouts), Firebird/ (engine root).
class ProgramFolder {
public:
    // The executable's folder unless a test set another one.
    static QString path();
    // Tests point the program at a temporary folder; an empty path goes back to the executable's.
    static void setPath(const QString &folder);

    static QString iniFile(const QString &name);
    static QString dataFolder();
    static QString reportFolder();
    static QString firebirdRoot();
};

} // namespace lorvan::settings
