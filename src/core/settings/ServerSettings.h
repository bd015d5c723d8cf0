#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::settings {

// Sunucu.ini: the database administrator's name and password, used to attach to a server.
//   [SUNUCU]  KULLANICI=SYSDBA  SIFRE=masterkey
// The password is never logged or shown; there is deliberately no debug output for this class.
class ServerSettings {
public:
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");

    // <program>/IniFile/Sunucu.ini
    static QString defaultPath();

    // Missing file, section or key (or an empty value): the defaults.
    static ServerSettings read(const QString &iniPath);
    // Keeps other keys of the file; the file is readable by its owner only.
    Result<void> write(const QString &iniPath) const;
};

} // namespace lorvan::settings
