#!/bin/bash
# Starts or stops the Firebird server of a program folder, for the host of a small network:
#   fbserver.sh start [--folder DIR] [--port N] [--bind ADDRESS]
#   fbserver.sh stop  [--folder DIR]
#   fbserver.sh status [--folder DIR]
# The server runs on the folder's private Firebird root (SuperClassic) with the same lock
# folder as the programs of this machine, so they keep opening the database file directly
# while terminals reach it through the server. Its SYSDBA password is the one in
# IniFile/Sunucu.ini (section SUNUCU, key SIFRE); it never appears on a command line.
set -euo pipefail

cmd=${1:-}; shift || true
folder="$(cd "$(dirname "$0")/.." && pwd)/build/program"
port=3050
bind=""
while (($#)); do
    case $1 in
        --folder) folder=$2; shift 2 ;;
        --port) port=$2; shift 2 ;;
        --bind) bind=$2; shift 2 ;;
        *) echo "fbserver.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
folder=$(cd "$folder" && pwd)
root="$folder/Firebird"
pidfile="$root/server.pid"
export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock"

ini_value() { # file section key default
    local v
    v=$(awk -F= -v s="[$2]" -v k="$3" '
        /^\[/ { insec = ($0 == s) ; next }
        insec && $1 == k { sub(/^[^=]*=/, ""); print; exit }' "$1" 2>/dev/null | tr -d '\r')
    printf '%s' "${v:-$4}"
}

running() { [[ -f $pidfile ]] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

sql_quote() { printf "'%s'" "${1//\'/\'\'}"; }

case $cmd in
start)
    if running; then echo "Firebird server already running (PID $(cat "$pidfile"))"; exit 0; fi
    [[ -f $root/firebird.conf ]] || { echo "fbserver.sh: $root/firebird.conf is missing; build first" >&2; exit 1; }
    user=$(ini_value "$folder/IniFile/Sunucu.ini" SUNUCU KULLANICI SYSDBA)
    password=$(ini_value "$folder/IniFile/Sunucu.ini" SUNUCU SIFRE masterkey)
    [[ $user =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || { echo "fbserver.sh: bad user name in IniFile/Sunucu.ini" >&2; exit 1; }
    mkdir -p "$root/lock"
    {
        echo "# Written by fbserver.sh on every start."
        echo "SecurityDatabase = \$(root)/security3.fdb"
        echo "RemoteServicePort = $port"
        [[ -n $bind ]] && echo "RemoteBindAddress = $bind"
    } > "$root/server.conf"
    if [[ ! -f $root/security3.fdb ]]; then
        isql-fb -q >/dev/null <<SQL
create database '$root/security3.fdb' user 'SYSDBA';
input /usr/share/firebird/3.0/security.sql;
SQL
    fi
    # The password goes to isql through standard input only.
    isql-fb -q -user SYSDBA "$root/security3.fdb" >/dev/null <<SQL
create or alter user $user password $(sql_quote "$password");
commit;
SQL
    nohup /usr/sbin/firebird >"$root/server.log" 2>&1 </dev/null &
    echo $! > "$pidfile"
    pid=$(cat "$pidfile")
    for _ in $(seq 1 100); do
        # Our own server must hold the port: another one listening there would serve other files.
        if ss -ltnp "sport = :$port" 2>/dev/null | grep -q "pid=$pid,"; then
            echo "Firebird server listening on ${bind:-all addresses} port $port (PID $(cat "$pidfile"))"
            exit 0
        fi
        running || break
        sleep 0.1
    done
    echo "fbserver.sh: the server did not start; see $root/server.log" >&2
    cat "$root/server.log" >&2 || true
    exit 1
    ;;
stop)
    if ! running; then rm -f "$pidfile"; exit 0; fi
    pid=$(cat "$pidfile")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
    rm -f "$pidfile"
    echo "Firebird server stopped"
    ;;
status)
    if running; then echo "running (PID $(cat "$pidfile"))"; else echo "stopped"; exit 1; fi
    ;;
*)
    echo "usage: fbserver.sh start|stop|status [--folder DIR] [--port N] [--bind ADDRESS]" >&2; exit 2 ;;
esac
