#pragma once

#include <QString>

namespace lorvan::db {

// Points the Firebird client at the program folder's private root before the first Firebird call:
// the engine reads firebird.conf (SuperClassic) and its character sets from there, and every
// program of this machine must share one lock folder to open the same database file at once.
class FirebirdEnvironment {
public:
    // Sets FIREBIRD=<programFolder>/Firebird and FIREBIRD_LOCK=<programFolder>/Firebird/lock
    // (creating the lock folder). Has no effect on a client that is already loaded.
    static void useProgramFolder(const QString &programFolder);
};

} // namespace lorvan::db
