#!/bin/bash
# Kill test of the data layer: a worker makes random edits (1,000 a round) in a database of its own,
# and is killed with SIGKILL at a random moment, ROUNDS times (default 50). Then `gfix -v -full` must
# find the file sound, and the rows must be exactly what the worker's log says was committed.
# Not part of the test run (50 rounds take a few minutes); run by hand after a build:
#   killtest.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-50}
build=${LORVAN_BUILD_DIR:-build}
cmake --build "$build" --target killtest_worker lorvan >/dev/null
worker=$(find "$build/tests" -name killtest_worker -type f -perm -u+x | head -1)
program="$PWD/$build/program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/kill.fdb"
log="$work/edits.log"
"$program/lorvan" init-db "$db" >/dev/null

start=$(date +%s)
# One whole round first: how long 1,000 edits take on this machine (each commit waits for the disk), so
# that the kills below fall inside the runs rather than after them.
t0=$(date +%s%N)
"$worker" "$program" "$db" "$log" run 0 1000 2>>"$work/worker.err"
pace_ms=$((($(date +%s%N) - t0) / 1000000))
((pace_ms > 500)) || pace_ms=500
echo "1,000 edits take $pace_ms ms here"
for ((r = 1; r <= rounds; r++)); do
    "$worker" "$program" "$db" "$log" run "$r" 1000 2>>"$work/worker.err" &
    pid=$!
    # A random moment of the run.
    ms=$(((RANDOM * 32768 + RANDOM) % pace_ms))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
edits=$(grep -c '^[IUD] ' "$log" || true)
echo "$rounds rounds killed; $edits edits logged in $(($(date +%s) - start)) s"

export FIREBIRD="$program/Firebird" FIREBIRD_LOCK="$program/Firebird/lock"
validate() { gfix -v -full -user SYSDBA "$db" 2>&1; }
errors_in() { grep -iE "^[[:space:]]*error" <<<"$1" || true; }
validation=$(validate) || { echo "gfix failed: $validation"; exit 1; }
# Warnings (a pointer page's "full" bit that a killed process did not get to update) are what any crash
# leaves and are fixed by gfix itself; errors are damage, with one exception checked below.
rc=0
errors=$(errors_in "$validation")
if [[ -n $errors ]] && ! grep -qvi "missing entries for record" <<<"$errors"; then
    # A killed transaction may leave a record version on its data page whose index entries never reached
    # the file. The version is dead (its transaction never committed) and invisible to every reader; the
    # sweep removes it. If that is all it was, the validation after the sweep is clean. An index missing a
    # committed record would survive the sweep.
    echo "gfix -v -full reports index entries missing for records: $(tr -s '\t\n ' ' ' <<<"$errors")"
    gfix -sweep -user SYSDBA "$db"
    validation=$(validate) || { echo "gfix failed: $validation"; exit 1; }
    errors=$(errors_in "$validation")
    [[ -n $errors ]] || echo "after the sweep of the killed transactions' record versions: no errors"
fi
if [[ -n $errors ]]; then
    echo "gfix -v -full found damage:"; echo "$validation"; rc=1
    # The engine's own words on it.
    grep -A2 "$db" /var/log/firebird/firebird3.0.log 2>/dev/null | grep -E "Error|Warning" | tail -5
else
    echo "gfix -v -full: no errors${validation:+ (warnings: $(grep -i warning <<<"$validation" | tr -s '\t ' ' '))}"
fi
"$worker" "$program" "$db" "$log" check || rc=1
exit $rc
