/*
 * Keeps an ini file in memory as an ordered list of sections, each an ordered list of key/value
 * entries, and moves it to and from disk. load reads the bytes and hands them to parse, which
 * decodes them as UTF-8 or, failing that, as the Windows-1254 code page, and fills the lists.
 * toUtf8 renders the lists back as text and save writes that through an AtomicFile. Every lookup
 * and edit goes through findSection and sameName, so names match regardless of ASCII letter case.
 * A pointer from findSection is used only until m_sections is next appended to.
 */
#include "core/settings/IniFile.h"

#include "core/files/AtomicFile.h"
#include "core/text/Windows1254.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace lorvan::settings {

namespace {

// Looks texts up in the "IniFile" translation context, as a QObject's tr would.
QString tr(const char *text) { return QCoreApplication::translate("IniFile", text); }

// Folds only A to Z, so letters outside ASCII, such as 'İ' and 'i', stay different names.
constexpr char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

} // namespace

bool IniFile::sameName(QStringView a, QStringView b)
{
    // Folding keeps each UTF-16 unit in place, so different lengths can never match. For example,
    // "Grid" and "GRID" match unit by unit, while "Grid" and "Grİd" do not.
    if (a.size() != b.size())
        return false;
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (pa[i] != pb[i] && asciiLower(pa[i]) != asciiLower(pb[i]))
            return false;
    return true;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

Result<void> IniFile::load(const QString &path)
{
    // The path and the sections are reset before anything can fail, so after an error the object
    // is empty and holds the new path. A missing file succeeds with no sections, which lets a
    // caller load and then save to create the file.
    m_path = path;
    m_sections.clear();
    QFile f(path);
    if (!f.exists())
        return success();
    if (!f.open(QIODevice::ReadOnly))
        return Error{tr("Ayar dosyası okunamadı: %1\n%2").arg(QDir::toNativeSeparators(path), f.errorString()), {}};
    // Settings files are a few kilobytes; a huge one is not ours and is not read into memory.
    if (f.size() > kMaxFileSize)
        return Error{tr("Ayar dosyası okunamadı: %1\nDosya çok büyük (%2 bayt; en çok %3).")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(f.size())
                         .arg(kMaxFileSize),
                     {}};
    parse(f.readAll());
    return success();
}

// Can also be called on bytes already in memory. It replaces every section and leaves m_path as it
// is.
void IniFile::parse(const QByteArray &content)
{
    m_sections.clear();
    QByteArrayView bytes(content);
    // A leading UTF-8 byte order mark is dropped so the first line still starts with '[' and is
    // seen as a header.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    // Files written by older versions of the program are in the Windows code page, not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // The decoder is stateless and runs over the whole buffer, so one invalid sequence anywhere
    // sends the whole file through the Windows-1254 decoder and never a mix of both.
    if (utf8.hasError())
        text = text::Windows1254::decode(bytes.constData(), bytes.size());

    Section *current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed(); // also drops the CR of CRLF files
        // Comment lines are dropped here, so they are gone from the file after the next save.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Taking the last ']' lets a name hold ']' itself: "[a]b]" gives the section "a]b",
            // and anything after the last ']' is ignored.
            const qsizetype close = line.lastIndexOf(u']');
            if (close < 0) {
                current = nullptr; // a broken header: its keys belong to no section we know
                continue;
            }
            const QString name = line.sliced(1, close - 1).trimmed().toString();
            // A header repeated later in any ASCII case reopens the earlier section, so its keys
            // merge into it and the name keeps its first spelling.
            current = findSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no '=' or starting with '=' are skipped, as are keys that appear before any
        // valid header.
        if (!current || eq <= 0)
            continue;
        // Only the first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c".
        const QString key = line.first(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        bool seen = false;
        for (const Entry &e : std::as_const(current->entries))
            if (sameName(e.key, key)) {
                seen = true; // the first one wins, as with Windows
                break;
            }
        if (!seen)
            current->entries.append(Entry{key, line.sliced(eq + 1).trimmed().toString()});
    }
}

// Always writes UTF-8 with no byte order mark, LF line ends and one blank line between sections,
// so a Windows-1254 file becomes UTF-8 on its next save. A section with no entries is written as
// its header alone.
QByteArray IniFile::toUtf8() const
{
    QString out;
    bool first = true;
    for (const Section &s : m_sections) {
        if (!first)
            out += u'\n';
        first = false;
        out += u'[' + s.name + QLatin1String("]\n");
        for (const Entry &e : s.entries)
            out += e.key + u'=' + e.value + u'\n';
    }
    return out.toUtf8();
}

Result<void> IniFile::saveAs(const QString &path)
{
    // The path changes even when the save fails, so a later save() tries the new path again.
    m_path = path;
    return save();
}

// The name and the folder are checked first so each failure gets its own message. The target file
// is replaced only at commit, so every return before that leaves it as it was.
Result<void> IniFile::save() const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    if (m_path.isEmpty())
        return Error{tr("Ayar dosyasının adı verilmedi."), {}};
    const QFileInfo info(m_path);
    if (!info.absoluteDir().exists())
        return Error{tr("Ayar dosyası kaydedilemedi: %1\n\"%2\" klasörü bulunamadı.")
                         .arg(shown, QDir::toNativeSeparators(info.absolutePath())),
                     {}};

    files::AtomicFile f(m_path);
    if (!f.open())
        return Error{tr("Ayar dosyası kaydedilemedi: %1\n\"%2\" klasörüne yazılamıyor (%3).")
                         .arg(shown, QDir::toNativeSeparators(info.absolutePath()), f.errorString()),
                     {}};
    if (m_permissions)
        f.setPermissions(m_permissions); // before the rename, so the file is never readable by others
    const QByteArray data = toUtf8();
    if (f.write(data) != data.size()) {
        // The error text is taken before discard drops the partly written file, so the old file
        // stays whole.
        const QString why = f.errorString();
        f.discard();
        return Error{tr("Ayar dosyası kaydedilemedi: %1\n%2").arg(shown, why), {}};
    }
    if (!f.commit())
        return Error{tr("Ayar dosyası kaydedilemedi: %1\n%2").arg(shown, f.errorString()), {}};
    // Applied again by name to the committed file. Its result is not checked, so save still
    // reports success if this step fails.
    if (m_permissions)
        QFile::setPermissions(m_path, m_permissions);
    return success();
}

// An empty stored value comes back as empty text. The default is used only when the section or the
// key is missing.
QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            if (sameName(e.key, key))
                return e.value;
    return defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A line break in a value would start a new line of the file on the next read.
    QString clean = value;
    // For example, "a\r\nb" is stored as "a  b", with two blanks.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Section *s = findSection(section);
    // Apart from parse, this is the only place a section is created, so new sections and keys go
    // to the end in the order they are first set.
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    // Replacing in place keeps the key's position and its first spelling; only the value changes.
    for (Entry &e : s->entries)
        if (sameName(e.key, key)) {
            e.value = clean;
            return;
        }
    s->entries.append(Entry{key, clean});
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            if (sameName(e.key, key))
                return true;
    return false;
}

bool IniFile::containsSection(const QString &section) const { return findSection(section) != nullptr; }

void IniFile::remove(const QString &section, const QString &key)
{
    // Removes every entry that matches the key. An emptied section stays and is still written as a
    // header.
    if (Section *s = findSection(section))
        s->entries.removeIf([&](const Entry &e) { return sameName(e.key, key); });
}

void IniFile::removeSection(const QString &section)
{
    // Removes every section of that name, in any ASCII case.
    m_sections.removeIf([&](const Section &s) { return sameName(s.name, section); });
}

// Names come out in file order, each with the spelling first seen.
QStringList IniFile::sections() const
{
    QStringList out;
    out.reserve(m_sections.size());
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out << e.key;
    return out;
}

} // namespace lorvan::settings
