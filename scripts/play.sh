#!/bin/sh
# Installs what is missing, builds the game and its assets, and starts it from its game folder.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vorlatch
cd build/game
exec ./vorlatch "$@"
