/*
 * Drops the folder to owner read and search bits, and when a probe file can still be created, as
 * for the superuser, also sets the immutable attribute through chattr; the destructor undoes both.
 */
#include "support/ReadOnlyFolder.h"

#include <QFile>
#include <QProcess>

namespace lorvan::test {

namespace {

bool takesFiles(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/.yazma-denemesi"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : m_path(path)
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (takesFiles(m_path))
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    // Probed again after chattr, so a chattr that fails or is absent leaves isReadOnly false.
    m_readOnly = !takesFiles(m_path);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace lorvan::test
