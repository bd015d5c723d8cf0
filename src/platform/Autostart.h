#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::platform {

// The user's autostart entry of a program: a desktop entry in $XDG_CONFIG_HOME/autostart
// (~/.config/autostart), which the desktop runs at log-on.
class Autostart {
public:
    // The folder of the entries.
    static QString folder();
    static QString entryPath(const QString &entryName);

    // Writes the entry "<entryName>.desktop" that starts the program (written whole or not at all).
    static Result<void> install(const QString &entryName, const QString &displayName, const QString &program);
    // Removes the entry; a missing entry is no error.
    static Result<void> remove(const QString &entryName);

    // The program as the Exec key of a desktop entry wants it: in double quotes, with the
    // characters that have a meaning there escaped (a path with "%" goes through env).
    static QString quotedExec(const QString &program);
};

} // namespace lorvan::platform
