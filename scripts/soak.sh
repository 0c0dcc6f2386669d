#!/bin/sh
# Soak: MINUTES of simulated play (90 ticks a second) ridden by the autopilot, headless, under
# AddressSanitizer and UBSan, from level 1, race after race and game after game. Once a
# simulated minute the game logs its live sprites, resident memory and live heap (--stats).
# The soak fails on any sanitizer report, on more live sprites than SPRITE_LIMIT, or on the
# live heap growing more than 5 % from the 5th minute to the last. Memory rises and falls with
# the level being played, so from 9 minutes on the median of minutes 5 to 9 is compared with
# the median of the last five. Resident memory is reported the same way but does not fail the
# run: under the sanitizers it is mostly their allocator's and shadow's, which keep what they
# once held (scripts/soak.sh --plain MINUTES runs the ordinary build, where it does count).
# Builds in build-sanitize/ (or build/ with --plain).
#   scripts/soak.sh [--plain] MINUTES [SEED]
set -eu
cd "$(dirname "$0")/.."
plain=0
if [ "${1:-}" = "--plain" ]; then
    plain=1
    shift
fi
minutes=${1:-}
seed=${2:-1}
case "$minutes" in
'' | *[!0-9]*) echo "usage: scripts/soak.sh [--plain] MINUTES [SEED]" >&2; exit 2 ;;
esac
[ "$minutes" -ge 1 ] || { echo "MINUTES must be at least 1" >&2; exit 2; }
sprite_limit=${SPRITE_LIMIT:-1500}

dir=build-sanitize
flags=-DVORLATCH_SANITIZE=ON
what="under ASan and UBSan"
if [ "$plain" -eq 1 ]; then
    dir=build
    flags=""
    what="ordinary build"
fi
scripts/setup.sh
# shellcheck disable=SC2086
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $flags >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build "$dir" --target vorlatch game_assets >/dev/null

root=$(pwd)
work=$(mktemp -d /tmp/vorlatch-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
for d in Data Sounds Fonts; do ln -s "$root/$dir/game/$d" "$work/$d"; done

ticks=$((minutes * 5400))
echo "soak: $minutes simulated minutes ($ticks ticks), seed $seed, $what"
start=$(date +%s)
status=0
# A small quarantine lets resident memory settle within the first minutes, so its growth says
# something about the game rather than about the sanitizer's bookkeeping.
(cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/$dir/game/vorlatch" --headless --seed "$seed" --race 1 --autopilot \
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
echo "minute  sprites  resident MB  heap MB  level"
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
    sub(/sprites=/, "", $2); sub(/rss_kb=/, "", $3); sub(/heap_kb=/, "", $4)
    m = $1 / 5400; last = "-"
    for (k = 0; k < m; ++k) if (k in lv) last = lv[k]
    printf "%6d  %7d  %11.1f  %7.1f  %5s\n", m, $2, $3 / 1024, $4 / 1024, last
}' "$work/stats.txt"

# growth FIELD: per cent from minute 5 to the last (medians of five minutes from 9 minutes on).
growth() {
    awk -v field="$1" '
    function median(a, n,    i, j, t) {
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { for (i = 2; i <= NF; ++i) if ($i ~ "^" field "=") { sub(".*=", "", $i); v[NR] = $i } }
    END {
        if (NR >= 9) {
            for (i = 5; i <= 9; ++i) early[i - 4] = v[i]
            for (i = NR - 4; i <= NR; ++i) late[i - NR + 5] = v[i]
            first = median(early, 5); last = median(late, 5)
        } else { first = v[5]; last = v[NR] }
        printf "%.1f", (last - first) * 100 / first
    }' "$work/stats.txt"
}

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
    heap=$(growth heap_kb)
    rss=$(growth rss_kb)
    echo "from minute 5 to $rows: live heap ${heap} %, resident memory ${rss} %"
    if awk -v g="$heap" 'BEGIN { exit !(g > 5) }'; then
        echo "soak: the live heap grew more than 5 %" >&2
        fail=1
    fi
    if [ "$plain" -eq 1 ] && awk -v g="$rss" 'BEGIN { exit !(g > 5) }'; then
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
