#!/bin/bash
# Set up (see setup.sh) and run the whole test suite through CTest.
# CTest starts the loopback Firebird server for the terminal-mode tests and stops it again,
# also when tests fail; the trap below covers an interrupted run.
# In CI (CI=true), or with LORVAN_SANITIZE=1, the suite runs a second time from a build with
# AddressSanitizer and UBSan (build-asan/, its own program folder and test server port).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${LORVAN_BUILD_DIR:-build}
ASAN_DIR=${LORVAN_ASAN_BUILD_DIR:-build-asan}
sanitize=0
[[ ${CI:-} == true || ${LORVAN_SANITIZE:-} == 1 ]] && sanitize=1
stop_servers() {
    bash scripts/fbserver.sh stop --folder "$BUILD_DIR/program" >/dev/null 2>&1 || true
    [[ -d $ASAN_DIR/program ]] && bash scripts/fbserver.sh stop --folder "$ASAN_DIR/program" >/dev/null 2>&1 || true
}
trap stop_servers EXIT
rc=0
(cd "$BUILD_DIR" && ctest --output-on-failure --timeout 600 -j2 "$@") || rc=$?

if ((sanitize)); then
    port=$(sed -n 's/^LORVAN_TEST_SERVER_PORT:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
    cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVAN_SANITIZE=ON \
        -DLORVAN_BUILD_BENCH=OFF -DLORVAN_TEST_SERVER_PORT=$((${port:-3059} + 1)) >/dev/null
    cmake --build "$ASAN_DIR"
    if [[ ! -e $ASAN_DIR/program/VMData/Lorvan20.fdb ]]; then
        ASAN_OPTIONS=detect_leaks=0 "$ASAN_DIR/program/lorvan" init-db "$ASAN_DIR/program/VMData/Lorvan20.fdb"
    fi
    echo "== the same suite under AddressSanitizer and UBSan"
    (cd "$ASAN_DIR" && ctest --output-on-failure --timeout 1200 -j2 "$@") || rc=1
fi

bash scripts/check-format.sh || rc=1
exit $rc
