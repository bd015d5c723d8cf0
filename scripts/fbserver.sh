#!/bin/bash
# Starts or stops the Firebird server of a program folder, for the host of a small network:
#   fbserver.sh start [--folder DIR] [--port N] [--bind ADDRESS] [--user NAME] [--allow DIR]...
#   fbserver.sh stop  [--folder DIR]
#   fbserver.sh status [--folder DIR]
# The safe form is the default:
#   - it listens on loopback (127.0.0.1) unless --bind names another address, and refuses any other
#     address while the SYSDBA password is still the shipped default;
#   - started by root, it runs as the unprivileged system user lorvan-db (created here when missing),
#     or as --user (--user current: the one who starts it); started by another user, as that user;
#   - it opens and creates databases only in the folder's VMData (and in each --allow folder).
# The server runs on the same lock folder as the programs of this machine (SuperClassic), so they keep
# opening the database file directly while terminals reach it through the server. The data and lock
# folders are shared through the group firebird: host users who run the programs belong to it.
# Its SYSDBA password is the one in IniFile/Sunucu.ini (section SUNUCU, key SIFRE); it never appears on
# a command line. Sunucu.ini is kept readable by its owner only.
set -euo pipefail

cmd=${1:-}; shift || true
folder="$(cd "$(dirname "$0")/.." && pwd)/build/program"
port=3050
bind=127.0.0.1
run_user=""
allowed=()
while (($#)); do
    case $1 in
        --folder) folder=$2; shift 2 ;;
        --port) port=$2; shift 2 ;;
        --bind) bind=$2; shift 2 ;;
        --user) run_user=$2; shift 2 ;;
        --allow) allowed+=("$(cd "$2" && pwd)"); shift 2 ;;
        *) echo "fbserver.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
folder=$(cd "$folder" && pwd)
root="$folder/Firebird"
server_root="$root/server"
pidfile="$root/server.pid"
shared_group=firebird
default_password=masterkey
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

is_loopback() { [[ $1 == 127.* || $1 == ::1 || $1 == localhost ]]; }

# The password file must not be readable by others; a more open mode is corrected, and said so.
guard_password_file() {
    local ini=$1 mode
    [[ -f $ini ]] || return 0
    mode=$(stat -c %a "$ini")
    if (((8#$mode & 8#077) != 0)); then
        chmod 600 "$ini"
        echo "fbserver.sh: not: $ini başkalarınca okunabiliyordu (izin $mode); izni 600 yapıldı." >&2
    fi
}

# Root hands the server to an unprivileged user; everyone else runs it as themselves.
prepare_user() {
    [[ $run_user == current ]] && run_user=$(id -un)
    if ((EUID != 0)); then
        if [[ -n $run_user && $run_user != "$(id -un)" ]]; then
            echo "fbserver.sh: --user needs root" >&2; exit 2
        fi
        run_user=$(id -un)
        return
    fi
    run_user=${run_user:-lorvan-db}
    [[ $run_user == root ]] && return
    getent group "$shared_group" >/dev/null || groupadd --system "$shared_group"
    if ! id -u "$run_user" >/dev/null 2>&1; then
        useradd --system --gid "$shared_group" --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$run_user"
    fi
    # The data, lock and security files are shared with the programs of this machine through the
    # group; Firebird itself gives its lock files to that group.
    local d
    for d in "$folder/VMData" "$root/lock"; do
        [[ -d $d ]] || continue
        chgrp "$shared_group" "$d"
        chmod g+rwxs "$d"
    done
    find "$folder/VMData" "$root/lock" -maxdepth 1 -type f -exec chgrp "$shared_group" {} + -exec chmod g+rw {} +
    chgrp "$shared_group" "$root/security3.fdb"
    chmod 660 "$root/security3.fdb"
    chown -R "$run_user:$shared_group" "$server_root"
}

# The server's own root: the same engine settings as the programs, plus what only the server may
# do. The programs' root stays free of the access restriction, so `lorvan init-db` still works anywhere.
write_server_root() {
    mkdir -p "$server_root/intl"
    cp -f "$root/firebird.msg" "$server_root/firebird.msg" 2>/dev/null || true
    cp -f "$root/intl/libfbintl.so" "$root/intl/fbintl.conf" "$server_root/intl/"
    local access="$folder/VMData" d
    for d in "${allowed[@]}"; do access+=";$d"; done
    {
        echo "# Written by fbserver.sh on every start."
        echo "ServerMode = SuperClassic"
        echo "SecurityDatabase = $root/security3.fdb"
        echo "RemoteServicePort = $port"
        echo "RemoteBindAddress = $bind"
        echo "DatabaseAccess = Restrict $access"
    } > "$server_root/firebird.conf"
}

case $cmd in
start)
    if running; then echo "Firebird server already running (PID $(cat "$pidfile"))"; exit 0; fi
    [[ -f $root/firebird.conf ]] || { echo "fbserver.sh: $root/firebird.conf is missing; build first" >&2; exit 1; }
    ini="$folder/IniFile/Sunucu.ini"
    guard_password_file "$ini"
    user=$(ini_value "$ini" SUNUCU KULLANICI SYSDBA)
    password=$(ini_value "$ini" SUNUCU SIFRE "$default_password")
    [[ $user =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || { echo "fbserver.sh: bad user name in IniFile/Sunucu.ini" >&2; exit 1; }
    if ! is_loopback "$bind" && [[ $password == "$default_password" ]]; then
        cat >&2 <<MSG
fbserver.sh: SYSDBA parolası hâlâ kurulumla gelen parola; sunucu $bind adresinde dinlemeye açılmadı.
Önce $ini dosyasında [SUNUCU] bölümüne kendi parolanızı yazın (SIFRE=...), sonra yeniden başlatın.
MSG
        exit 1
    fi
    mkdir -p "$root/lock"
    {
        echo "# Written by fbserver.sh on every start."
        echo "SecurityDatabase = \$(root)/security3.fdb"
        echo "RemoteServicePort = $port"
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
    write_server_root
    prepare_user
    as_user=()
    if [[ $run_user != "$(id -un)" ]]; then
        as_user=(setpriv --reuid="$run_user" --regid="$(id -g "$run_user")" --init-groups --)
    fi
    FIREBIRD="$server_root" nohup "${as_user[@]}" /usr/sbin/firebird >"$root/server.log" 2>&1 </dev/null &
    echo $! > "$pidfile"
    pid=$(cat "$pidfile")
    for _ in $(seq 1 100); do
        # Our own server must hold the port: another one listening there would serve other files.
        if ss -ltnp "sport = :$port" 2>/dev/null | grep -q "pid=$pid,"; then
            echo "Firebird server listening on $bind port $port as $run_user (PID $pid)"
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
    echo "usage: fbserver.sh start|stop|status [--folder DIR] [--port N] [--bind ADDRESS] [--user NAME] [--allow DIR]" >&2
    exit 2 ;;
esac
