/*
 * Gives the program folder and the paths built under it, with a mutex-guarded override that
 * replaces the executable's folder while it is set.
 */
#include "core/settings/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace lorvan::settings {

namespace {

QMutex s_mutex;
QString s_override;

QString join(const QString &folder, const QString &name) { return QDir(folder).filePath(name); }

} // namespace

QString ProgramFolder::path()
{
    {
        // The lock covers only the override check; applicationDirPath is read after it is
        // released.
        QMutexLocker lock(&s_mutex);
        if (!s_override.isEmpty())
            return s_override;
    }
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::setPath(const QString &folder)
{
    QMutexLocker lock(&s_mutex);
    // Stored cleaned: "C:/tmp/../run/" becomes "C:/run". An empty folder clears the override.
    s_override = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

// For example, iniFile("Sunucu.ini") gives "<folder>/IniFile/Sunucu.ini", joined with '/'.
QString ProgramFolder::iniFile(const QString &name) { return join(path(), QStringLiteral("IniFile/") + name); }
QString ProgramFolder::dataFolder() { return join(path(), QStringLiteral("VMData")); }
QString ProgramFolder::reportFolder() { return join(path(), QStringLiteral("Raporlar")); }
QString ProgramFolder::firebirdRoot() { return join(path(), QStringLiteral("Firebird")); }

} // namespace lorvan::settings
