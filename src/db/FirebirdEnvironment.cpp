/*
 * Creates <programFolder>/Firebird/lock and points the FIREBIRD and FIREBIRD_LOCK environment
 * variables at the root and its lock folder.
 */
#include "db/FirebirdEnvironment.h"

#include <QDir>

namespace lorvan::db {

void FirebirdEnvironment::useProgramFolder(const QString &programFolder)
{
    const QString root = QDir(programFolder).absoluteFilePath(QStringLiteral("Firebird"));
    const QString lock = root + QStringLiteral("/lock");
    QDir().mkpath(lock);
    // encodeName gives the path in the local 8-bit file-name encoding.
    qputenv("FIREBIRD", QFile::encodeName(root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}

} // namespace lorvan::db
