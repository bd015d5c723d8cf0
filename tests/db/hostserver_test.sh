#!/bin/bash
# The host server as scripts/fbserver.sh starts it by default, on a program folder of its own:
# loopback only, an unprivileged user, databases only from VMData, the host's programs on the same file
# at the same time, the password file kept private, and no network address with the shipped password.
#   hostserver_test.sh SOURCE_DIR PROGRAM_DIR PORT
# Needs root (user and group set-up, as on a real host); CI runs the tests as root.
set -uo pipefail
source_dir=$1 program_dir=$2 port=$3
script="$source_dir/scripts/fbserver.sh"

if ((EUID != 0)); then
    [[ -n ${CI:-} ]] && { echo "FAIL: CI must run this as root"; exit 1; }
    echo "SKIP: needs root"; exit 77
fi

failures=0
check() { # description command...
    local what=$1; shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); return 1; fi
}

# A folder every user may pass through, like a real program folder.
work=$(mktemp -d /var/tmp/lorvan-hostserver.XXXXXX)
chmod 755 "$work"
folder="$work/program"
outside="$work/outside"
cleanup() {
    bash "$script" stop --folder "$folder" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$folder/IniFile" "$folder/VMData" "$folder/Firebird/intl" "$outside"
cp "$program_dir/Firebird/firebird.conf" "$program_dir/Firebird/server.conf" "$program_dir/Firebird/firebird.msg" "$folder/Firebird/"
cp "$program_dir/Firebird/intl/libfbintl.so" "$program_dir/Firebird/intl/fbintl.conf" "$folder/Firebird/intl/"
cp "$program_dir/lorvan" "$folder/"
db="$folder/VMData/Lorvan20.fdb"
"$folder/lorvan" init-db "$db" >/dev/null || { echo "FAIL init-db"; exit 1; }
"$folder/lorvan" init-db "$outside/Baska.fdb" >/dev/null || { echo "FAIL init-db"; exit 1; }
printf '[SUNUCU]\r\nSIFRE=masterkey\r\n' > "$folder/IniFile/Sunucu.ini"
chmod 644 "$folder/IniFile/Sunucu.ini"

# No network address with the shipped password; nothing is started.
out=$(bash "$script" start --folder "$folder" --port "$port" --bind 0.0.0.0 2>&1)
check "refuses 0.0.0.0 with the default password" test $? -ne 0
check "says how to change the password" grep -q "SIFRE=" <<<"$out"
check "no server after the refusal" bash -c "! ss -ltn 'sport = :$port' | grep -q LISTEN"

chmod 644 "$folder/IniFile/Sunucu.ini"
out=$(bash "$script" start --folder "$folder" --port "$port" 2>&1)
check "starts with the defaults" test $? -eq 0
check "password file corrected to 600" test "$(stat -c %a "$folder/IniFile/Sunucu.ini")" = 600
check "the correction is told" grep -q "600" <<<"$out"
pid=$(cat "$folder/Firebird/server.pid")
check "listens on loopback only" bash -c "ss -ltnH 'sport = :$port' | awk '{print \$4}' | grep -qx '127.0.0.1:$port'"
check "runs as lorvan-db" test "$(stat -c %U "/proc/$pid")" = lorvan-db

remote() { # database statement
    FIREBIRD="$folder/Firebird" isql-fb -q -user SYSDBA -password masterkey "127.0.0.1/$port:$1" 2>&1 <<<"$2"
}

echo "SELECT 'okunan: ' || KONU FROM NOTLAR WHERE NOTLAR_ID = 1;" > "$work/read.sql"
# The host's own program (the embedded engine) keeps the file open and writes; a terminal reads the
# committed row through the server meanwhile.
local_session=$(FIREBIRD="$folder/Firebird" FIREBIRD_LOCK="$folder/Firebird/lock" isql-fb -q -user SYSDBA "$db" 2>&1 <<SQL
INSERT INTO NOTLAR (NOTLAR_ID, KONU) VALUES (1, 'yerel not');
COMMIT;
SHELL FIREBIRD="$folder/Firebird" isql-fb -q -user SYSDBA -password masterkey 127.0.0.1/$port:$db -i "$work/read.sql" > "$work/read.txt" 2>&1;
INSERT INTO NOTLAR (NOTLAR_ID, KONU) VALUES (2, 'sunucu açıkken');
COMMIT;
SQL
)
check "the host's program writes while the server has the file" test -z "$local_session"
check "a terminal reads it through the server meanwhile" grep -q "okunan: yerel not" "$work/read.txt"
out=$(remote "$db" "SELECT COUNT(*) FROM NOTLAR;")
check "the server sees both rows" grep -qw 2 <<<"$out"

# Nothing outside VMData: neither another folder's database nor a new file anywhere.
out=$(remote "$outside/Baska.fdb" "SELECT 1 FROM RDB\$DATABASE;")
check "another folder's database is refused" grep -q "not allowed by server configuration" <<<"$out" || echo "$out"
out=$(FIREBIRD="$folder/Firebird" isql-fb -q 2>&1 <<<"CREATE DATABASE '127.0.0.1/$port:$outside/Yeni.fdb' USER 'SYSDBA' PASSWORD 'masterkey';")
check "creating a database elsewhere is refused" grep -q "not allowed by server configuration" <<<"$out" || echo "$out"
check "no file was created there" test ! -e "$outside/Yeni.fdb"

bash "$script" stop --folder "$folder" >/dev/null
((failures == 0)) && echo "all passed"
exit $((failures > 0))
