/*
 * Reads and writes the CLIENT section of Client.ini through IniFile, and turns its three values
 * into the database name the program opens. write loads the file first so that its other contents
 * survive, and it stops when that load fails.
 */
#include "core/settings/ClientSettings.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFolder.h"

#include <QDir>

namespace lorvan::settings {

namespace {
const QString kSectionName = QString::fromLatin1(ClientSettings::kSection);
const QString kDurum = QStringLiteral("DURUM");
const QString kIp = QStringLiteral("IP");
const QString kYol = QStringLiteral("YOL");
} // namespace

QString ClientSettings::defaultPath() { return ProgramFolder::iniFile(QStringLiteral("Client.ini")); }

bool ClientSettings::parseDurum(const QString &value)
{
    // Accepts one optional sign, then digits only; the result is true when any digit is not zero.
    // Example: "-01" gives true, while "+" and "00" give false.
    const QStringView v = QStringView(value).trimmed();
    qsizetype i = 0;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-'))
        ++i;
    if (i == v.size())
        return false;
    bool nonZero = false;
    for (; i < v.size(); ++i) {
        if (v[i] < u'0' || v[i] > u'9')
            return false;
        nonZero = nonZero || v[i] != u'0';
    }
    return nonZero;
}

ClientSettings ClientSettings::read(const QString &iniPath)
{
    IniFile ini;
    (void)ini.load(iniPath); // unreadable reads as empty: the machine then uses its own database
    ClientSettings s;
    s.terminal = parseDurum(ini.value(kSectionName, kDurum));
    s.ip = ini.value(kSectionName, kIp);
    s.yol = ini.value(kSectionName, kYol);
    return s;
}

Result<void> ClientSettings::write(const QString &iniPath) const
{
    IniFile ini;
    if (auto r = ini.load(iniPath); !r)
        return r; // never overwrite a file we could not read: it may hold more than our keys
    ini.setValue(kSectionName, kDurum, terminal ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(kSectionName, kIp, ip.trimmed());
    ini.setValue(kSectionName, kYol, yol.trimmed());
    return ini.save();
}

QString ClientSettings::testDatabaseName(const QString &ip, const QString &yol)
{
    // The separator follows the folder's own style: a backslash only when yol has backslashes and
    // no slash. Example: ip "srv" and yol "C:\Data" give "srv:C:\Data\Lorvan20.fdb". An empty yol
    // gives "srv:/Lorvan20.fdb".
    const bool backslash = yol.contains(u'\\') && !yol.contains(u'/');
    QString name = ip + u':' + yol;
    if (!yol.endsWith(u'\\') && !yol.endsWith(u'/'))
        name += backslash ? u'\\' : u'/';
    return name + QLatin1String(kDatabaseFile);
}

QString ClientSettings::databaseName(const QString &programFolder) const
{
    if (terminal)
        return testDatabaseName(ip, yol);
    // The stand-alone database is the file in VMData under the given program folder.
    return QDir(programFolder).filePath(QStringLiteral("VMData/") + QLatin1String(kDatabaseFile));
}

} // namespace lorvan::settings
