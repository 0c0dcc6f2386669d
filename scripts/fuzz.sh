#!/bin/sh
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and UBSan (in build-fuzz/)
# and runs each for MINUTES minutes from its seeds in tests/fuzz/corpus (the image archive's
# seeds are written by the archive writer), FUZZ_JOBS targets at a time (default 2). New
# inputs go to a scratch corpus; crashes are kept in fuzz-findings/ and fail the run.
#   scripts/fuzz.sh MINUTES [TARGET...]
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-}
case "$minutes" in
'' | *[!0-9]*) echo "usage: scripts/fuzz.sh MINUTES [TARGET...]" >&2; exit 2 ;;
esac
shift
targets=${*:-"oil config promo script token payload query replay"}
jobs=${FUZZ_JOBS:-2}

scripts/setup.sh
# clang and its sanitizer runtimes are needed here only, so the game's own list leaves them out.
for pkg in clang libclang-rt-dev; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$pkg"
    fi
done
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVORLATCH_FUZZ=ON >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz --target fuzzers >/dev/null

root=$(pwd)
work=$(mktemp -d /tmp/vorlatch-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p fuzz-findings "$work/seeds-oil"
build-fuzz/tests/fuzz/oil_seeds "$work/seeds-oil" >/dev/null

run_one() {
    name=$1
    seeds=tests/fuzz/corpus/$name
    [ "$name" = oil ] && seeds=$work/seeds-oil
    mkdir -p "$work/corpus-$name"
    # The findings' names say which target found them.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
        -artifact_prefix="$root/fuzz-findings/$name-" "$work/corpus-$name" "$seeds" \
        >"$work/log-$name" 2>&1 || echo "failed" >"$work/failed-$name"
}

running=0
for name in $targets; do
    [ -x "build-fuzz/tests/fuzz/fuzz_$name" ] || { echo "fuzz: no target $name" >&2; exit 2; }
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

fail=0
echo "target    executions  exec/s  corpus  crashes"
for name in $targets; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log-$name" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log-$name" | tail -n 1)
    corpus=$(find "$work/corpus-$name" -type f | wc -l)
    crashes=$(find fuzz-findings -name "$name-*" -type f | wc -l)
    printf "%-8s  %10s  %6s  %6s  %7s\n" "$name" "${runs:-?}" "${speed:-?}" "$corpus" "$crashes"
    if [ -e "$work/failed-$name" ]; then
        fail=1
        echo "--- $name:" >&2
        grep -A30 -E "ERROR|runtime error|deadly signal" "$work/log-$name" | head -40 >&2 || tail -20 "$work/log-$name" >&2
    fi
done
exit "$fail"
