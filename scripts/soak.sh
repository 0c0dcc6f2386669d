#!/bin/sh
# Soak: MINUTES of simulated play (90 ticks a second) ridden by the autopilot, headless, under
# AddressSanitizer and UBSan, from level 1, race after race and game after game. Once a
# simulated minute the game logs its live sprites and resident memory (--stats); the soak fails
# on any sanitizer report, on a sprite count above SPRITE_LIMIT, or on resident memory growing
# more than 5 % from the 5th minute to the last. Builds in build-sanitize/.
#   scripts/soak.sh MINUTES [SEED]
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-}
seed=${2:-1}
case "$minutes" in
'' | *[!0-9]*) echo "usage: scripts/soak.sh MINUTES [SEED]" >&2; exit 2 ;;
esac
[ "$minutes" -ge 1 ] || { echo "MINUTES must be at least 1" >&2; exit 2; }
sprite_limit=${SPRITE_LIMIT:-1500}

scripts/setup.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLATCH_SANITIZE=ON >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build build-sanitize --target vorlatch game_assets >/dev/null

root=$(pwd)
work=$(mktemp -d /tmp/vorlatch-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
for d in Data Sounds Fonts; do ln -s "$root/build-sanitize/game/$d" "$work/$d"; done

ticks=$((minutes * 5400))
echo "soak: $minutes simulated minutes ($ticks ticks), seed $seed, under ASan and UBSan"
start=$(date +%s)
status=0
# A small quarantine lets resident memory settle within the first minutes, so its growth says
# something about the game rather than about the sanitizer's bookkeeping.
(cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/build-sanitize/game/vorlatch" --headless --seed "$seed" --race 1 --autopilot \
    --ticks "$ticks" --stats stats.txt --trace trace.txt 2>stderr.txt) || status=$?
elapsed=$(($(date +%s) - start))

fail=0
if [ "$status" -ne 0 ]; then
    echo "soak: the game exited with $status" >&2
    fail=1
fi
if grep -q -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/stderr.txt"; then
    echo "soak: sanitizer report:" >&2
    cat "$work/stderr.txt" >&2
    fail=1
fi

# The table: one row a simulated minute.
echo "minute  sprites  resident MB  level"
awk -v trace="$work/trace.txt" '
BEGIN {
    # The level of the last race line at or before each minute.
    while ((getline line < trace) > 0) {
        n = split(line, f, " ")
        if (f[2] != "race") continue
        for (i = 3; i <= n; ++i) if (f[i] ~ /^level=/) { sub(/level=/, "", f[i]); lv[int(f[1] / 5400)] = f[i] }
    }
}
{
    sub(/sprites=/, "", $2); sub(/rss_kb=/, "", $3)
    m = $1 / 5400; last = "-"
    for (k = 0; k < m; ++k) if (k in lv) last = lv[k]
    printf "%6d  %7d  %11.1f  %5s\n", m, $2, $3 / 1024, last
}' "$work/stats.txt"

rows=$(wc -l <"$work/stats.txt")
if [ "$rows" -ne "$minutes" ]; then
    echo "soak: $rows of $minutes minute lines were logged" >&2
    fail=1
fi
most=$(awk '{ sub(/sprites=/, "", $2); if ($2 > m) m = $2 } END { print m + 0 }' "$work/stats.txt")
if [ "$most" -gt "$sprite_limit" ]; then
    echo "soak: $most live sprites, more than $sprite_limit" >&2
    fail=1
fi
if [ "$rows" -ge 5 ]; then
    growth=$(awk 'NR == 5 { sub(/rss_kb=/, "", $3); first = $3 } { sub(/rss_kb=/, "", $3); last = $3 }
        END { printf "%.1f", (last - first) * 100 / first }' "$work/stats.txt")
    echo "resident memory from minute 5 to $rows: ${growth} %"
    if awk -v g="$growth" 'BEGIN { exit !(g > 5) }'; then
        echo "soak: resident memory grew more than 5 %" >&2
        fail=1
    fi
fi
games=$(grep -c " enter gsGameOver" "$work/trace.txt" || true)
races=$(grep -c " enter gsRaceOver" "$work/trace.txt" || true)
crashes=$(grep -c " crash " "$work/trace.txt" || true)
echo "races finished: $races, games over: $games, crashes: $crashes, most sprites: $most, ${elapsed} s"
[ "$fail" -eq 0 ] && echo "soak: passed"
exit "$fail"
