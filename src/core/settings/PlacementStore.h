#pragma once

#include "core/Result.h"
#include "core/settings/Placement.h"

#include <QString>
#include <QVariant>

namespace lorvan::settings {

class IniFile;

// Reads and writes a window's placement in its section of Formlar.ini / FormNot.ini, together with
// the values its controls keep there ("<control>_<property>"). No widgets: the window side is
// ui::WindowPlacement.
class PlacementStore {
public:
    // What the window is like now; the defaults of everything the section does not say.
    struct Current {
        int flags = 0;
        int pixelsPerInch = 96;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool sizeable = true;
    };

    // What to do with the window.
    struct Restore {
        int flags = 0;
        bool applyRect = false; // false: keep position and size as they are
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        QPoint minPosition;
        QPoint maxPosition;
        Placement::State state = Placement::State::AsDesigned;
    };

    // Writes the placement keys in their fixed order at the head of the section; the control
    // values already in the section stay behind them.
    static void write(IniFile &ini, const QString &section, const Placement &placement);
    static Restore read(const IniFile &ini, const QString &section, const Current &current);

    // Loads the file, writes the section and saves it.
    static Result<void> save(const QString &iniPath, const QString &section, const Placement &placement);
    // A missing or unreadable file restores nothing: the window keeps its designed placement.
    static Restore load(const QString &iniPath, const QString &section, const Current &current);

    // Control values: booleans as "True"/"False", integers in decimal, anything else as text.
    static void setControlValue(IniFile &ini, const QString &section, const QString &control, const QString &property,
                                const QVariant &value);
    // Converted to the type of the default; a missing or unreadable value gives the default.
    static QVariant controlValue(const IniFile &ini, const QString &section, const QString &control,
                                 const QString &property, const QVariant &defaultValue);
};

} // namespace lorvan::settings
