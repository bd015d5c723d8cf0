/*
 * Stores a GridLayout in an IniFile. The layout takes one Grid section, holding a version and the
 * grid-wide flags, and one "Column " section per column, named after that column. write clears the
 * ini first, so no stale column survives. read rebuilds the layout and gives missing or unreadable
 * values their defaults. save and load wrap these two with a file path.
 */
#include "core/settings/GridLayoutStore.h"

#include "core/settings/IniFile.h"

namespace lorvan::settings {

namespace {

const QString kGrid = QStringLiteral("Grid");
const QString kColumnPrefix = QStringLiteral("Column ");
// read rejects any file whose Grid Version is not exactly this value, so raising it makes every
// layout written before it unreadable.
constexpr int kVersion = 1;

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Accepts True or False in any case, or 1 or 0, after trimming. Anything else, a missing key
// included, gives the fallback.
bool readBool(const IniFile &ini, const QString &section, const QString &key, bool fallback)
{
    const QString v = ini.value(section, key).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == u'1')
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == u'0')
        return false;
    return fallback;
}

// Gives nullopt when the value is missing or not an integer, so each caller picks its own default.
std::optional<int> readInt(const IniFile &ini, const QString &section, const QString &key)
{
    bool ok = false;
    const int v = ini.value(section, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// These names are also the ones read matches against, case-insensitively. None is both the default
// and what unknown text reads as.
const char *sortText(GridColumnLayout::Sort s)
{
    switch (s) {
    case GridColumnLayout::Sort::Ascending:
        return "Asc";
    case GridColumnLayout::Sort::Descending:
        return "Desc";
    case GridColumnLayout::Sort::None:
        break;
    }
    return "None";
}

const char *alignmentText(GridColumnLayout::Alignment a)
{
    switch (a) {
    case GridColumnLayout::Alignment::Left:
        return "Left";
    case GridColumnLayout::Alignment::Center:
        return "Center";
    case GridColumnLayout::Alignment::Right:
        return "Right";
    case GridColumnLayout::Alignment::Default:
        break;
    }
    return "Default";
}

} // namespace

void GridLayoutStore::write(IniFile &ini, const GridLayout &layout)
{
    // Clearing first drops the sections of columns no longer in the layout, along with anything
    // else the ini object held.
    ini.clear();
    ini.setValue(kGrid, QStringLiteral("Version"), QString::number(kVersion));
    ini.setValue(kGrid, QStringLiteral("ShowFooter"), boolText(layout.showFooter));
    ini.setValue(kGrid, QStringLiteral("ShowGroupBox"), boolText(layout.showGroupBox));
    ini.setValue(kGrid, QStringLiteral("ShowGroupFooters"), boolText(layout.showGroupFooters));
    ini.setValue(kGrid, QStringLiteral("ShowNewRow"), boolText(layout.showNewRow));
    for (const GridColumnLayout &c : layout.columns) {
        // The column's name becomes part of its section name, so two columns with the same name
        // would share one section.
        const QString s = kColumnPrefix + c.name;
        ini.setValue(s, QStringLiteral("Position"), QString::number(c.position));
        ini.setValue(s, QStringLiteral("Visible"), boolText(c.visible));
        ini.setValue(s, QStringLiteral("Width"), QString::number(c.width));
        ini.setValue(s, QStringLiteral("Alignment"), QLatin1String(alignmentText(c.alignment)));
        ini.setValue(s, QStringLiteral("Sort"), QLatin1String(sortText(c.sort)));
        ini.setValue(s, QStringLiteral("SortPriority"), QString::number(c.sortPriority));
        ini.setValue(s, QStringLiteral("GroupIndex"), QString::number(c.groupIndex));
    }
}

std::optional<GridLayout> GridLayoutStore::read(const IniFile &ini)
{
    // A missing or unparsable Version is nullopt, which also differs from kVersion and so rejects
    // the file.
    if (readInt(ini, kGrid, QStringLiteral("Version")) != kVersion)
        return std::nullopt;
    GridLayout layout;
    layout.showFooter = readBool(ini, kGrid, QStringLiteral("ShowFooter"), false);
    layout.showGroupBox = readBool(ini, kGrid, QStringLiteral("ShowGroupBox"), false);
    layout.showGroupFooters = readBool(ini, kGrid, QStringLiteral("ShowGroupFooters"), false);
    layout.showNewRow = readBool(ini, kGrid, QStringLiteral("ShowNewRow"), false);
    // Columns come back in the order ini.sections() lists them. Position, not that order, records
    // where each column stands.
    for (const QString &s : ini.sections()) {
        if (!s.startsWith(kColumnPrefix))
            continue;
        const auto position = readInt(ini, s, QStringLiteral("Position"));
        // A column without a non-negative integer Position is skipped entirely.
        if (!position || *position < 0)
            continue;
        GridColumnLayout c;
        c.name = s.mid(kColumnPrefix.size());
        c.position = *position;
        c.visible = readBool(ini, s, QStringLiteral("Visible"), true);
        c.width = readInt(ini, s, QStringLiteral("Width")).value_or(-1);
        const QString align = ini.value(s, QStringLiteral("Alignment"));
        // Only Left, Center and Right are matched. Any other text, "Default" included, leaves
        // Alignment::Default.
        for (auto a : {GridColumnLayout::Alignment::Left, GridColumnLayout::Alignment::Center,
                       GridColumnLayout::Alignment::Right})
            if (align.compare(QLatin1String(alignmentText(a)), Qt::CaseInsensitive) == 0)
                c.alignment = a;
        const QString sort = ini.value(s, QStringLiteral("Sort"));
        for (auto o : {GridColumnLayout::Sort::Ascending, GridColumnLayout::Sort::Descending})
            if (sort.compare(QLatin1String(sortText(o)), Qt::CaseInsensitive) == 0)
                c.sort = o;
        c.sortPriority = readInt(ini, s, QStringLiteral("SortPriority")).value_or(-1);
        c.groupIndex = readInt(ini, s, QStringLiteral("GroupIndex")).value_or(-1);
        // A priority is kept only for a sorted column. Example: Sort=None with SortPriority=2
        // reads back with priority -1.
        if (c.sort == GridColumnLayout::Sort::None)
            c.sortPriority = -1;
        layout.columns.append(c);
    }
    return layout;
}

Result<void> GridLayoutStore::save(const QString &path, const GridLayout &layout)
{
    // write clears the ini, so the saved file holds only this layout.
    IniFile ini(path);
    write(ini, layout);
    return ini.save();
}

std::optional<GridLayout> GridLayoutStore::load(const QString &path)
{
    IniFile ini;
    // An unreadable file gives nullopt, just as a wrong version does in read.
    if (!ini.load(path))
        return std::nullopt;
    return read(ini);
}

} // namespace lorvan::settings
