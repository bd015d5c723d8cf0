#!/bin/bash
# Installs what is missing, configures and builds with Ninja, and lays out the program folder
# build/program. Creates build/program/VMData/Lorvan20.fdb from schema/ only when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The host server (scripts/fbserver.sh) runs as this unprivileged system user, sharing the data and
# lock folders with the programs through Firebird's group.
if ((EUID == 0)) && ! id -u lorvan-db >/dev/null 2>&1; then
    getent group firebird >/dev/null || groupadd --system firebird
    useradd --system --gid firebird --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin lorvan-db
fi

BUILD_DIR=${LORVAN_BUILD_DIR:-build}
# A CI run (CI set, as CI services do) treats every compiler warning as an error.
WERROR=OFF
if [[ -n "${CI:-}" && "${CI}" != "false" && "${CI}" != "0" ]]; then
    WERROR=ON
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVAN_WERROR=$WERROR "$@" >/dev/null
cmake --build "$BUILD_DIR"

PROGRAM_DIR="$BUILD_DIR/program"
if [[ ! -e "$PROGRAM_DIR/VMData/Lorvan20.fdb" ]]; then
    "$PROGRAM_DIR/lorvan" init-db "$PROGRAM_DIR/VMData/Lorvan20.fdb"
fi
# Both programs in the user's application menu, started from this program folder.
"$PROGRAM_DIR/lorvan" install-desktop
