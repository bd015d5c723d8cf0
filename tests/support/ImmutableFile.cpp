/*
 * Sets the immutable attribute through chattr on construction and clears it in release, which the
 * destructor calls.
 */
#include "support/ImmutableFile.h"

#include <QProcess>

namespace lorvan::test {

ImmutableFile::ImmutableFile(const QString &path) : m_path(path)
{
    m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
}

ImmutableFile::~ImmutableFile() { release(); }

void ImmutableFile::release()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    // Later calls then do nothing.
    m_immutable = false;
}

} // namespace lorvan::test
