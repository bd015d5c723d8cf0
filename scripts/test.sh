#!/bin/bash
# Set up (see setup.sh) and run the whole test suite through CTest.
# CTest starts the loopback Firebird server for the terminal-mode tests and stops it again,
# also when tests fail; the trap below covers an interrupted run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${LORVAN_BUILD_DIR:-build}
trap 'bash scripts/fbserver.sh stop --folder "$BUILD_DIR/program" >/dev/null 2>&1 || true' EXIT
rc=0
(cd "$BUILD_DIR" && ctest --output-on-failure --timeout 600 -j2 "$@") || rc=$?
bash scripts/check-format.sh || rc=1
exit $rc
