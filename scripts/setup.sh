#!/bin/bash
# Installs what is missing, configures and builds with Ninja, and lays out the program folder
# build/program. Creates build/program/VMData/Lorvan20.fdb from schema/ only when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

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
