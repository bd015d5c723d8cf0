#pragma once

#include "core/Result.h"

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan::settings {

// A small ini file as the program's ini files have always been: "[Section]" and "key=value" lines.
// Sections and keys keep the order of the file (new ones are appended), names are written literally
// in UTF-8, and lookups ignore the case of ASCII letters only, as Windows ini files do.
class IniFile {
public:
    // Far beyond any settings file; larger files are refused unread.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    IniFile() = default;
    explicit IniFile(const QString &path) : m_path(path) { }

    // Reads the file. A missing file gives an empty one (not an error); lines that are neither a
    // section nor a key are skipped. Only a file that exists but cannot be read is an error.
    Result<void> load(const QString &path);

    // Writes next to the file and renames over it, so the old file stays whole if anything fails.
    Result<void> save() const;
    Result<void> saveAs(const QString &path);

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Permissions a saved file gets (e.g. owner only for files holding a password). Default: as created.
    void setFilePermissions(QFileDevice::Permissions permissions) { m_permissions = permissions; }

    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool contains(const QString &section, const QString &key) const;
    bool containsSection(const QString &section) const;
    void remove(const QString &section, const QString &key);
    void removeSection(const QString &section);
    void clear() { m_sections.clear(); }

    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QByteArray toUtf8() const;
    void parse(const QByteArray &content);

    // Case-insensitive for ASCII letters, exact for everything else.
    static bool sameName(QStringView a, QStringView b);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);

    QString m_path;
    QList<Section> m_sections;
    QFileDevice::Permissions m_permissions;
};

} // namespace lorvan::settings
