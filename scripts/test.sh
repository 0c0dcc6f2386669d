#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite through CTest.
# With --sanitize, does the same in build-sanitize/ under AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build
flags=""
# The autopilot's quality runs are long rides; under the sanitizers the soak rides instead.
skip=""
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    flags="-DVORLATCH_SANITIZE=ON"
    skip="-LE quality"
fi
# shellcheck disable=SC2086
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $flags >/dev/null
# The asset generators lean on fontconfig and Pango, whose caches live until exit by design:
# leak reports from them say nothing about our code, so the build runs without them.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$dir"
cd "$dir"
# shellcheck disable=SC2086
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2 $skip
