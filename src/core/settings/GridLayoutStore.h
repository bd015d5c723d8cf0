#pragma once

#include "core/Result.h"
#include "core/settings/GridLayout.h"

#include <optional>

namespace lorvan::settings {

class IniFile;

// A grid's layout in an ini file of its own:
//   [Grid]            Version=1, ShowFooter, ShowGroupBox, ShowGroupFooters, ShowNewRow
//   [Column <name>]   Position, Visible, Width, Alignment, Sort, SortPriority, GroupIndex
class GridLayoutStore {
public:
    // Replaces what the file held.
    static Result<void> save(const QString &path, const GridLayout &layout);
    // Nothing when the file is missing or is not a grid layout; a column whose position cannot be
    // read is left out, other unreadable values take their defaults.
    static std::optional<GridLayout> load(const QString &path);

    static void write(IniFile &ini, const GridLayout &layout);
    static std::optional<GridLayout> read(const IniFile &ini);
};

} // namespace lorvan::settings
