#!/bin/bash
# Builds the fuzz targets with clang's libFuzzer under AddressSanitizer and UBSan (in build-fuzz/) and
# runs each on its corpus for the given number of seconds. Not part of the test run.
#   fuzz.sh SECONDS [inifile|layout|prepared|picture|ics|labelsheets|vcard|csv ...]
# A finding is kept as build-fuzz/findings/<target>-crash-...; the script then exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
((${#targets[@]})) || targets=(inifile layout prepared picture ics labelsheets vcard csv)

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DLORVAN_BUILD_TESTS=OFF -DLORVAN_BUILD_BENCH=OFF -DLORVAN_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
mkdir -p build-fuzz/findings
rc=0
for t in "${targets[@]}"; do
    seeds=fuzz/corpus/$t
    work=build-fuzz/corpus/$t # what the run adds stays out of the tree
    mkdir -p "$work"
    # Prepared reports and pictures are made by the program's own writers.
    if [[ ! -d $seeds ]]; then
        seeds=build-fuzz/seeds/$t
        LORVAN_FUZZ_WRITE_SEEDS=$seeds "build-fuzz/fuzz/fuzz_$t" >/dev/null 2>&1 || true
    fi
    echo "== fuzz_$t for $seconds s (seeds: $(ls "$seeds" | wc -l) files)"
    start=$(date +%s)
    if "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 -timeout=20 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" "$work" "$seeds" \
        >"build-fuzz/fuzz_$t.log" 2>&1; then
        echo "   no finding in $(($(date +%s) - start)) s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/fuzz_$t.log" | grep -o '[0-9]*$') runs)"
    else
        echo "   FINDING after $(($(date +%s) - start)) s; see build-fuzz/fuzz_$t.log and build-fuzz/findings/" >&2
        rc=1
    fi
done
exit $rc
