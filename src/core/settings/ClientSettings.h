#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::settings {

// Client.ini: whether this machine is a terminal that uses the database of a server, and where that is.
//   [CLIENT]  DURUM=1 (terminal) / 0,  IP=<server, optionally /port>,  YOL=<database folder on the server>
class ClientSettings {
public:
    bool terminal = false;
    QString ip;
    QString yol;

    // <program>/IniFile/Client.ini
    static QString defaultPath();

    // Never fails: a missing or broken file reads as a stand-alone machine.
    static ClientSettings read(const QString &iniPath);
    // Writes the three keys and keeps everything else the file holds.
    Result<void> write(const QString &iniPath) const;

    // The database the program opens: the server's when terminal, the local one otherwise.
    QString databaseName(const QString &programFolder) const;
    // The same rule for values typed in the terminal settings window, before they are saved.
    static QString testDatabaseName(const QString &ip, const QString &yol);

    // "1", "2", "-1" are terminal; "0", "", "abc", "1.5" are not.
    static bool parseDurum(const QString &value);

    static constexpr const char *kSection = "CLIENT";
    static constexpr const char *kDatabaseFile = "Lorvan20.fdb";
};

} // namespace lorvan::settings
