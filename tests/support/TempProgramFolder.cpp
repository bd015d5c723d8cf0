/*
 * Builds a throw-away program folder in a QTemporaryDir with three subfolders made at
 * construction, and writes, reads and copies files by paths relative to it. Shipped files and the
 * Firebird root are copied from folders named by two environment variables.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace lorvan::test {

TempProgramFolder::TempProgramFolder()
{
    QDir root(m_dir.path());
    for (const char *sub : {"IniFile", "VMData", "Raporlar"})
        root.mkpath(QString::fromLatin1(sub));
}

bool TempProgramFolder::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString path = filePath(relative);
    // Parent folders are made first, so nested paths such as IniFile/Client.ini work; a failed
    // mkpath shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, not only a failed open.
    return f.write(content) == content.size();
}

QByteArray TempProgramFolder::readFile(const QString &relative) const
{
    QFile f(filePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempProgramFolder::copyShippedFiles(const QString &subFolder) const
{
    const QString from = sourceFolder() + QStringLiteral("/install/") + subFolder;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString src = it.next();
        // Keeps the path below install/<subFolder>, so install/<subFolder>/a/b lands at
        // <subFolder>/a/b here.
        const QString rel = subFolder + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(filePath(rel)).absolutePath());
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(filePath(rel));
        // Every file is still tried after a failure; ok only records that one failed.
        ok = QFile::copy(src, filePath(rel)) && ok;
    }
    return ok;
}

bool TempProgramFolder::copyFirebirdRoot() const
{
    const QDir from(buildProgramFolder() + QStringLiteral("/Firebird"));
    const QDir to(filePath(QStringLiteral("Firebird")));
    // Making intl/ also makes Firebird/ itself.
    if (!QDir().mkpath(to.filePath(QStringLiteral("intl"))))
        return false;
    for (const QString &name :
         {QStringLiteral("firebird.conf"), QStringLiteral("firebird.msg"), QStringLiteral("server.conf"),
          QStringLiteral("intl/fbintl.conf"), QStringLiteral("intl/libfbintl.so")})
        if (QFile::exists(from.filePath(name)) && !QFile::copy(from.filePath(name), to.filePath(name)))
            return false;
    return true;
}

// Both return an empty string when the variable is not set.
QString buildProgramFolder() { return qEnvironmentVariable("LORVAN_TEST_PROGRAM_DIR"); }
QString sourceFolder() { return qEnvironmentVariable("LORVAN_TEST_SOURCE_DIR"); }

} // namespace lorvan::test
