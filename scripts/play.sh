#!/bin/sh
# Installs what is missing, builds the game and its assets, and starts it from its game folder.
# With --with-server, also builds and starts a local score server (vorlatch-scores on
# 127.0.0.1:8088, database in build/scores/) for the game's send button and world table, which
# verifies the games' replays with the game's own --verify, and stops it when the game ends.
set -eu
cd "$(dirname "$0")/.."
with_server=0
if [ "${1:-}" = "--with-server" ]; then
    with_server=1
    shift
fi
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$with_server" -eq 0 ]; then
    cmake --build build --target vorlatch
    cd build/game
    exec ./vorlatch "$@"
fi
cmake --build build --target vorlatch vorlatch-scores
mkdir -p build/scores
build/server/vorlatch-scores --listen 127.0.0.1:8088 --db sqlite:build/scores/scores.db \
    --verifier build/game 2>build/scores/server.log &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT INT TERM
# The server says when it listens; give up after five seconds.
tries=0
until grep -q "listening on" build/scores/server.log 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "the score server did not start; see build/scores/server.log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "score server: http://127.0.0.1:8088 (log: build/scores/server.log)"
cd build/game
VORLATCH_SCORE_SERVER=http://127.0.0.1:8088 ./vorlatch "$@"
