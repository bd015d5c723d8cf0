#pragma once

#include <QString>
#include <QTemporaryDir>

namespace lorvan::test {

// A throw-away program folder with the folders a program expects (IniFile/, VMData/, Raporlar/).
// Firebird is not run from here unless the test copies the root in: tests share the build's program
// folder Firebird root.
class TempProgramFolder {
public:
    TempProgramFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString iniFolder() const { return m_dir.filePath(QStringLiteral("IniFile")); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("VMData")); }
    QString reportFolder() const { return m_dir.filePath(QStringLiteral("Raporlar")); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("VMData/Lorvan20.fdb")); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Writes a file below the folder (UTF-8), creating its folder.
    bool writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

    // Copies the shipped content of install/ (report layouts and the like) into this folder.
    bool copyShippedFiles(const QString &subFolder) const;
    // Copies the build's Firebird root into Firebird/ of this folder, for a program run from here: a
    // real copy, as the engine refuses a linked one.
    bool copyFirebirdRoot() const;

private:
    QTemporaryDir m_dir;
};

// The build's program folder and the source tree, as CTest hands them to every test.
QString buildProgramFolder();
QString sourceFolder();

} // namespace lorvan::test
