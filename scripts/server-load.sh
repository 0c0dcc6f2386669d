#!/bin/sh
# Load and fault figures of the score server on loopback, one table per backend: SQLite, and
# PostgreSQL in a throwaway cluster (as root only: initdb runs as the postgres user). Each load
# runs 64 connections for LOAD_SECONDS (default 20) seconds, each on a freshly started server
# (same database). Needs wrk (scripts/deps.txt).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null
seconds=${LOAD_SECONDS:-20}
server=build/server/vorlatch-scores
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d /tmp/vorlatch-load-XXXXXX)
pid=""
pgdir=""

cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    [ -n "$pgdir" ] && runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -w -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$work" "$pgdir"
}
trap cleanup EXIT INT TERM

# start_server DBSPEC [OPTION...]: sets pid, url, port and the handshake and page addresses.
start_server() {
    # Emptied first: the server's shell truncates it only once it runs, and the loop below
    # must not find the previous server's line.
    : >"$work/server.log"
    spec=$1
    shift
    "$server" --listen 127.0.0.1:0 --db "$spec" --secret "$work/secret" --rate 999999 --connections 900 "$@" \
        2>"$work/server.log" &
    pid=$!
    tries=0
    until grep -q "listening on" "$work/server.log"; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && { echo "server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
        sleep 0.1
    done
    url=$(sed -n 's/^listening on //p' "$work/server.log")
    port=${url##*:}
    hs="$url/cgi/version.pl?version&prg=Vorlatch"
    page="$url/cgi/version.pl?prg=Vorlatch&show&type=0"
}

stop_server() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

# figures WRK-OUTPUT: "requests/s | p50 | p99 | answers other than 200"
figures() {
    printf '%s\n' "$1" | awk '/Requests\/sec/ {r=$2} $1=="50%" {p50=$2} $1=="99%" {p99=$2} /Non-2xx/ {bad=$NF}
        /Socket errors/ {errors=$0} END {printf "%s | %s | %s | %d", r, p50, p99, bad; if (errors) printf " (%s)", errors}'
}

# A fresh server on the same database before each load, so no load finds the per-address rate
# windows already filled by the one before.
restart_server() {
    stop_server
    start_server "$@"
}

# count_rows BACKEND: rows in the scores table.
count_rows() {
    if [ "$1" = sqlite ]; then
        python3 -c "import sqlite3,sys; d=sqlite3.connect(sys.argv[1]); print(d.execute('select count(*) from scores').fetchone()[0], d.execute('pragma integrity_check').fetchone()[0])" "$work/scores.db"
    else
        runuser -u postgres -- psql -h "$pgdir" -p "$pgport" -U postgres -At -c "select count(*), 'ok' from scores" | tr '|' ' '
    fi
}

# One whole game for the verifier to replay: in a folder of its own (no player yet, so the
# first start asks for a name), the autopilot's second game, 21,897 ticks (about 4 minutes)
# that end at tick 35,023.
mkdir "$work/game"
for d in Data Fonts Sounds; do ln -s "$PWD/build/game/$d" "$work/game/$d"; done
printf '455 text Rider\n460 key 13\n' >"$work/game/name.txt"
game=$PWD/build/game/vorlatch
(cd "$work/game" && "$game" --headless --seed 3 --autopilot --script name.txt --ticks 35100 \
    --record "$work/ride.replay" >/dev/null 2>&1)

measure() {
    backend=$1
    spec=$2
    start_server "$spec"
    echo
    echo "### $backend ($seconds s per load, 64 connections)"
    echo
    echo "| load | per second | p50 | p99 | answers other than 200 |"
    echo "|---|---|---|---|---|"
    out=$(wrk -t2 -c64 -d"${seconds}s" --latency "$hs")
    echo "| handshakes | $(figures "$out") |"
    handshakes=$(printf '%s\n' "$out" | awk '/Requests\/sec/ {print $2}')
    # Handshakes while a burst of replays is verified by the game's own --verify, two at a
    # time: the replay of a whole autopilot game, sent again under each of its own submissions.
    stop_server
    start_server "$spec" --verifier build/game --verifiers 2
    python3 scripts/load/replays.py "$port" $((2 * seconds)) "$work/ride.replay" >"$work/replays.out"
    out=$(wrk -t2 -c64 -d"${seconds}s" --latency "$hs")
    verified=$(grep -c " verify .* verified " "$work/server.log" || true)
    echo "| handshakes while replays are verified ($(cat "$work/replays.out") uploaded, $verified verified meanwhile) | $(figures "$out") |"
    restart_server "$spec"
    out=$(wrk -t64 -c64 -d"${seconds}s" --latency -s scripts/load/submit.lua "$url")
    stored=$(printf '%s\n' "$out" | sed -n 's/^stored \([0-9]*\).*/\1/p')
    refused=$(printf '%s\n' "$out" | sed -n 's/^stored [0-9]* refused \([0-9]*\).*/\1/p')
    echo "| submissions stored (each with its handshake) | $((stored / seconds)) ($(figures "$out" | sed 's/ |/ requests) |/'); submissions not OK: $refused |"
    restart_server "$spec"
    out=$(wrk -t2 -c64 -d"${seconds}s" --latency "$page")
    echo "| page views (after the submissions) | $(figures "$out") |"
    restart_server "$spec"
    # Page views while scores arrive (32 submitting connections beside 32 reading the page).
    wrk -t32 -c32 -d"${seconds}s" -s scripts/load/submit.lua "$url" >"$work/beside.out" 2>&1 &
    load=$!
    out=$(wrk -t2 -c32 -d"${seconds}s" --latency "$page")
    wait "$load" || true
    echo "| page views while scores arrive ($(sed -n 's/^stored \([0-9]*\).*/\1/p' "$work/beside.out") stored meanwhile) | $(figures "$out") |"
    restart_server "$spec"
    python3 scripts/load/hold.py "$port" 500 $((seconds + 5)) >"$work/hold.log" &
    hold=$!
    sleep 2
    out=$(wrk -t2 -c64 -d"${seconds}s" --latency "$hs")
    kill "$hold" 2>/dev/null || true
    wait "$hold" 2>/dev/null || true
    echo "| handshakes beside $(sed -n 's/holding \([0-9]*\).*/\1/p' "$work/hold.log") idle and slow-drip connections | $(figures "$out") |"
    held=$(printf '%s\n' "$out" | awk '/Requests\/sec/ {print $2}')
    echo
    echo "Service beside the held connections: $(awk -v a="$held" -v b="$handshakes" 'BEGIN {printf "%.0f%%", 100 * a / b}') of the handshake rate without them."

    # kill -9 during a submission load, then a restart: every OK must be stored.
    before=$(count_rows "$backend" | cut -d' ' -f1)
    wrk -t64 -c64 -d"${seconds}s" -s scripts/load/submit.lua "$url" >"$work/kill.out" 2>&1 &
    load=$!
    sleep $((seconds / 2))
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    wait "$load" || true
    ok=$(sed -n 's/^stored \([0-9]*\).*/\1/p' "$work/kill.out")
    start_server "$spec"
    after=$(count_rows "$backend")
    echo "kill -9 during submissions: $ok answered OK, $(( ${after%% *} - before )) rows stored; integrity: ${after#* }."
    if [ "$backend" = postgresql ]; then
        before=${after%% *}
        wrk -t64 -c64 -d"${seconds}s" -s scripts/load/submit.lua "$url" >"$work/restart.out" 2>&1 &
        load=$!
        sleep $((seconds / 2))
        runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -w -m fast restart -l "$pgdir/log" \
            -o "-c listen_addresses='' -c unix_socket_directories=$pgdir -p $pgport" >/dev/null
        wait "$load" || true
        ok=$(sed -n 's/^stored \([0-9]*\).*/\1/p' "$work/restart.out")
        after=$(count_rows "$backend")
        echo "database restart during submissions: $ok answered OK, $(( ${after%% *} - before )) rows stored."
    fi
    stop_server
}

measure sqlite "sqlite:$work/scores.db"

if [ "$(id -u)" -eq 0 ] && [ -x "$pgbin/initdb" ]; then
    pgdir=$(mktemp -d /tmp/vorlatch-load-pg-XXXXXX)
    chown postgres "$pgdir"
    pgport=$((20000 + $$ % 20000))
    runuser -u postgres -- "$pgbin/initdb" -D "$pgdir/data" -A trust -U postgres >/dev/null
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -w -l "$pgdir/log" \
        -o "-c listen_addresses='' -c unix_socket_directories=$pgdir -p $pgport" start >/dev/null
    measure postgresql "postgresql:host=$pgdir port=$pgport user=postgres dbname=postgres"
else
    echo
    echo "PostgreSQL: skipped (needs root and PostgreSQL 15)"
fi
