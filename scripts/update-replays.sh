#!/bin/sh
# Records the expected traces of the replays in tests/replays again from the current build.
# Review the resulting diff like code before committing it.
set -eu
cd "$(dirname "$0")/.."
cmake --build build --target vorlatch >/dev/null
root=$(pwd)
for script in tests/replays/*.script; do
    work=$(mktemp -d)
    for d in Data Sounds Fonts; do ln -s "$root/build/game/$d" "$work/$d"; done
    args=$(head -n 1 "$script" | sed 's/^# args: //')
    cp "$script" "$work/script.txt"
    # shellcheck disable=SC2086
    (cd "$work" && "$root/build/game/vorlatch" --headless --trace trace.txt --script script.txt $args)
    cp "$work/trace.txt" "${script%.script}.trace"
    rm -rf "$work"
    echo "recorded ${script%.script}.trace"
done
