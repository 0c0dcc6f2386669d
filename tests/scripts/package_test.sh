#!/bin/bash
# Builds the Debian packages from the build tree (scripts/package.sh) and checks them: their
# names, versions and dependencies, their files (dpkg-deb -c), lintian with no error, the
# service unit through systemd-analyze (verify, and the exposure score of security), the game
# run headless from the unpacked vorlatch package, and the server from the unpacked
# vorlatch-scores package on a temporary database on loopback.
set -eu
source_dir=$1
build=$2
version=$3
work=$(mktemp -d)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "package test: $*" >&2
    exit 1
}

arch=$(dpkg --print-architecture)
PACKAGE_BUILD_DIR=$build "$source_dir/scripts/package.sh" "$work/debs" >/dev/null || fail "package.sh failed"
game="$work/debs/vorlatch_${version}_$arch.deb"
scores="$work/debs/vorlatch-scores_${version}_$arch.deb"
[ -f "$game" ] || fail "no $(basename "$game") among: $(ls "$work/debs")"
[ -f "$scores" ] || fail "no $(basename "$scores") among: $(ls "$work/debs")"
[ "$(ls "$work/debs" | wc -l)" -eq 2 ] || fail "other packages made: $(ls "$work/debs")"

# Control fields: the version, and the libraries dpkg-shlibdeps found.
field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$game" Version)" = "$version" ] || fail "game package version $(field "$game" Version)"
[ "$(field "$scores" Version)" = "$version" ] || fail "server package version"
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libcurl4 fonts-liberation fonts-dejavu-extra; do
    field "$game" Depends | grep -q "$dep" || fail "vorlatch does not depend on $dep: $(field "$game" Depends)"
done
for dep in libmicrohttpd12 libsqlite3-0 libpq5 adduser; do
    field "$scores" Depends | grep -q "$dep" || fail "vorlatch-scores does not depend on $dep"
done
dpkg-deb --ctrl-tarfile "$scores" | tar -t | grep -q '^./postinst$' || fail "no postinst"
dpkg-deb --ctrl-tarfile "$scores" | tar -xO ./conffiles | grep -qx /etc/default/vorlatch-scores ||
    fail "the defaults file is not a conffile"

# Files, as dpkg-deb lists them.
dpkg-deb -c "$game" | awk '{print $6}' >"$work/game.txt"
dpkg-deb -c "$scores" | awk '{print $6}' >"$work/scores.txt"
for f in ./usr/games/vorlatch ./usr/libexec/vorlatch/vorlatch ./usr/share/vorlatch/Data/data1.oil \
    ./usr/share/vorlatch/Data/data2.oil ./usr/share/applications/vorlatch.desktop \
    ./usr/share/icons/hicolor/48x48/apps/vorlatch.png ./usr/share/icons/hicolor/256x256/apps/vorlatch.png \
    ./usr/share/man/man6/vorlatch.6.gz ./usr/share/doc/vorlatch/copyright ./usr/share/doc/vorlatch/changelog.gz \
    ./usr/share/vorlatch/Fonts/LiberationSans-Regular.ttf; do
    grep -qx "$f" "$work/game.txt" || fail "vorlatch lacks $f"
done
grep -q '^./usr/share/vorlatch/Sounds/.*\.wav$' "$work/game.txt" || fail "vorlatch has no sounds"
grep -q '^./usr/share/vorlatch/Sounds/.*\.xm$' "$work/game.txt" || fail "vorlatch has no music"
! grep -q -e 'vorlatch-scores' -e 'Config.cfg' -e '^./etc' "$work/game.txt" || fail "vorlatch holds what is not its own"
for f in ./usr/bin/vorlatch-scores ./usr/lib/systemd/system/vorlatch-scores.service ./etc/default/vorlatch-scores \
    ./usr/share/man/man1/vorlatch-scores.1.gz ./usr/share/doc/vorlatch-scores/copyright; do
    grep -qx "$f" "$work/scores.txt" || fail "vorlatch-scores lacks $f"
done
! grep -q -e '/var/lib' -e 'libexec' "$work/scores.txt" || fail "vorlatch-scores holds state or the game"

# lintian exits non-zero on any error (its warnings are listed in docs/score-server.md).
lintian --no-cfg "$game" "$scores" >"$work/lintian.txt" 2>&1 || {
    cat "$work/lintian.txt" >&2
    fail "lintian found errors"
}

# The unit: systemd-analyze verify silent against the system's units (its command is found
# in the unpacked tree), and a low exposure score.
root="$work/root"
dpkg-deb -x "$game" "$root"
dpkg-deb -x "$scores" "$root"
mkdir -p "$root/lib/systemd/system"
cp -an /lib/systemd/system/. "$root/lib/systemd/system/"
systemd-analyze verify --man=no --root="$root" vorlatch-scores.service >"$work/verify.txt" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$work/verify.txt")"
[ ! -s "$work/verify.txt" ] || fail "systemd-analyze verify: $(cat "$work/verify.txt")"
systemd-analyze security --offline=yes --threshold=20 "$root/usr/lib/systemd/system/vorlatch-scores.service" \
    >"$work/security.txt" 2>&1 || fail "exposure too high: $(tail -1 "$work/security.txt")"

# The game from the unpacked package: the font links resolve as they would with the fonts'
# packages installed, and the game finds its data through the launcher's per-user folder.
ln -s /usr/share/fonts "$root/usr/share/fonts"
for font in "$root"/usr/share/vorlatch/Fonts/*; do
    [ -L "$font" ] && [ -f "$font" ] || fail "$font is not a link to an installed font"
done
data="$work/xdg"
HOME="$work/home" XDG_DATA_HOME="$data" "$root/usr/games/vorlatch" --headless --seed 1 --ticks 100 \
    --shot 100:"$work/shot.png" --trace "$work/trace.txt" >"$work/game.log" 2>&1 ||
    fail "the game failed: $(cat "$work/game.log")"
grep -q '^0 enter gsLogo$' "$work/trace.txt" || fail "the game did not start"
! grep -q ' message ' "$work/trace.txt" || fail "the game complained: $(grep ' message ' "$work/trace.txt")"
[ "$(readlink "$data/vorlatch/Data")" = "$(cd "$root/usr/share/vorlatch" && pwd -P)/Data" ] ||
    fail "the game folder's Data is not the package's"
[ -s "$work/shot.png" ] || fail "no frame drawn"

# The server from the unpacked package with the package's own defaults, on a temporary
# database and a free loopback port: a handshake, then SIGTERM ends it with status 0.
(
    # shellcheck disable=SC1091
    . "$root/etc/default/vorlatch-scores"
    exec "$root/usr/bin/vorlatch-scores" --listen 127.0.0.1:0 --db "sqlite:$work/scores.db" \
        --secret "$work/token.secret" --key "$KEY" --rate "$RATE" $OPTIONS
) 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
    grep -q '^listening on' "$work/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || fail "the server stopped: $(cat "$work/server.log")"
    sleep 0.1
done
port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")
[ -n "$port" ] || fail "the server did not start: $(cat "$work/server.log")"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /cgi/version.pl?version&prg=Vorlatch HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
answer=$(cat <&3)
exec 3<&-
case $answer in
*"OK|vorlatch-scores|"*) ;;
*) fail "no handshake from the packaged server: $answer" ;;
esac
[ -f "$work/scores.db" ] || fail "no database made"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly"
server_pid=""
echo "package test: ok ($(du -k "$game" | cut -f1) KiB and $(du -k "$scores" | cut -f1) KiB;" \
    "$(tail -1 "$work/security.txt" | sed "s/^→ //"))"
