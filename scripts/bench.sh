#!/bin/sh
# Builds the release benchmarks in build-release/ and prints the one table of speed goals:
# simulation ticks/s, the drawn race tick, the platform's overhead over bare SDL, start-up over a
# bare SDL window, peak memory and the window's tick rate. The window rows need X: without a
# DISPLAY an Xvfb server is started for the run. Options are passed to bench_table
# (--sim-ticks N, --drawn-ticks N, --repeats N). BENCH_BUILD_DIR picks another build folder.
set -eu
cd "$(dirname "$0")/.."
dir=${BENCH_BUILD_DIR:-build-release}
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" -j2 --target bench_table bare_window vorlatch game_assets >/dev/null

xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -f "${display_file:-}"
}
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then
    display_file=$(mktemp)
    # Xvfb picks a free display number and writes it to fd 3.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    xvfb_pid=$!
    tries=0
    while [ ! -s "$display_file" ] && [ $tries -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    DISPLAY=":$(cat "$display_file")"
    export DISPLAY
fi
# Timings are wall-clock: the load average says how busy the machine was meanwhile.
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
"$dir/bench/bench_table" "$@"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
