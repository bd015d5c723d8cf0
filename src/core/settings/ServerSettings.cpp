/*
 * Reads and writes the server user and password in the SUNUCU section of Sunucu.ini. write loads
 * the file first so its other keys survive, and saves it with owner-only permissions.
 */
#include "core/settings/ServerSettings.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFolder.h"

namespace lorvan::settings {

namespace {
const QString kSection = QStringLiteral("SUNUCU");
const QString kUser = QStringLiteral("KULLANICI");
const QString kPassword = QStringLiteral("SIFRE");
} // namespace

QString ServerSettings::defaultPath() { return ProgramFolder::iniFile(QStringLiteral("Sunucu.ini")); }

ServerSettings ServerSettings::read(const QString &iniPath)
{
    IniFile ini;
    (void)ini.load(iniPath);
    ServerSettings s;
    const QString user = ini.value(kSection, kUser);
    const QString password = ini.value(kSection, kPassword);
    // An empty stored value keeps the built-in one, so a blank key in the file does not clear it.
    if (!user.isEmpty())
        s.user = user;
    if (!password.isEmpty())
        s.password = password;
    return s;
}

Result<void> ServerSettings::write(const QString &iniPath) const
{
    IniFile ini;
    // A file that exists but cannot be read is not overwritten.
    if (auto r = ini.load(iniPath); !r)
        return r;
    ini.setValue(kSection, kUser, user);
    ini.setValue(kSection, kPassword, password);
    ini.setFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini.save();
}

} // namespace lorvan::settings
