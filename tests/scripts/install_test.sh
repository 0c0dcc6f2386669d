#!/bin/sh
# Installs the build into a temporary DESTDIR and checks the tree, the desktop entry, the icons,
# the man page and the launcher: a fresh per-user game folder, a short headless game that saves
# its Config.cfg there, links renewed when the installation moves, and one clear line when the
# per-user folder cannot be written.
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
p="$stage/root/usr"

for f in bin/vorlatch libexec/vorlatch/vorlatch share/vorlatch/Data/data1.oil share/vorlatch/Data/data2.oil \
    share/vorlatch/Data/vorlatch.png share/applications/vorlatch.desktop share/man/man6/vorlatch.6.gz; do
    [ -f "$p/$f" ] || fail "missing $f"
done
[ -x "$p/bin/vorlatch" ] && [ -x "$p/libexec/vorlatch/vorlatch" ] || fail "programs not executable"
ls "$p/share/vorlatch/Sounds" | grep -q '\.wav$' || fail "no sounds installed"
ls "$p/share/vorlatch/Sounds" | grep -q '\.xm$' || fail "no music installed"
ls "$p/share/vorlatch/Fonts" | grep -q '\.ttf$' || fail "no fonts installed"
[ ! -L "$p/share/vorlatch/Fonts/DejaVuSans.ttf" ] || fail "fonts linked, not copied, by a plain installation"
[ ! -e "$p/bin/vorlatch-scores" ] && [ ! -e "$stage/root/etc" ] || fail "the server installed by a plain installation"
for f in Config.cfg play.url wdata; do
    [ ! -e "$p/share/vorlatch/$f" ] || fail "per-user file $f installed"
done

# Icons: PNG files of the size their folder says (width and height are bytes 16 to 23).
for size in 48 128 256; do
    icon="$p/share/icons/hicolor/${size}x${size}/apps/vorlatch.png"
    [ -f "$icon" ] || fail "missing the $size px icon"
    dims=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
    [ "$dims" = "$size $size" ] || fail "icon $size px is $dims"
done

entry="$p/share/applications/vorlatch.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'Categories=Game;ArcadeGame;' "$entry" || fail "desktop entry categories"
grep -qx 'Exec=vorlatch' "$entry" || fail "desktop entry command"
grep -qx 'Icon=vorlatch' "$entry" || fail "desktop entry icon"

# The man page (compressed, as Debian keeps them) names every option --help lists, and the
# version --version prints. --help says where Config.cfg is kept, and creates nothing.
gzip -dc "$p/share/man/man6/vorlatch.6.gz" >"$stage/vorlatch.6" || fail "man page not gzip"
mkdir "$stage/helphome"
HOME="$stage/helphome" XDG_DATA_HOME= "$p/bin/vorlatch" --help >"$stage/help.txt" 2>/dev/null || true
options=$(sed -n 's/^  \(--[a-z]*\).*/\1/p' "$stage/help.txt")
[ -n "$options" ] || fail "--help through the launcher printed no options"
grep -q "^This command runs the game in $stage/helphome/.local/share/vorlatch\$" "$stage/help.txt" ||
    fail "--help through the launcher does not say where Config.cfg is kept"
[ -z "$(ls -A "$stage/helphome")" ] || fail "--help created files"
for option in $options; do
    man_option=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    grep -q "^\.B[I]* $man_option" "$stage/vorlatch.6" || fail "man page lacks $option"
done
version=$("$p/libexec/vorlatch/vorlatch" --version | cut -d' ' -f2)
grep -q "^\.TH VORLATCH 6 .*\"Vorlatch $version\"" "$stage/vorlatch.6" || fail "man page version"

# The launcher: a fresh per-user folder, a first game that names its player and saves.
home="$stage/home"
mkdir "$home"
data="$stage/xdg"
printf '455 text Ann\n460 key 13\n' >"$stage/script.txt"
HOME="$home" XDG_DATA_HOME="$data" "$p/bin/vorlatch" --headless --seed 1 --ticks 470 \
    --script "$stage/script.txt" --trace "$stage/trace.txt" || fail "the launched game failed"
grep -q '^0 enter gsLogo$' "$stage/trace.txt" || fail "the launched game did not start"
grep -q ' save Config.cfg$' "$stage/trace.txt" || fail "the launched game did not save"
folder="$data/vorlatch"
[ -f "$folder/Config.cfg" ] || fail "Config.cfg not in the per-user folder"
[ ! -e "$p/share/vorlatch/Config.cfg" ] || fail "Config.cfg written into the installation"
share=$(cd "$p/share/vorlatch" && pwd -P)
for name in Data Sounds Fonts; do
    [ -L "$folder/$name" ] || fail "$name is not a link"
    [ "$(readlink "$folder/$name")" = "$share/$name" ] || fail "$name links to $(readlink "$folder/$name")"
done

# Moved installation: the links follow; the player's files stay.
mv "$stage/root" "$stage/moved"
p="$stage/moved/usr"
HOME="$home" XDG_DATA_HOME="$data" "$p/bin/vorlatch" --headless --ticks 5 || fail "moved installation"
[ "$(readlink "$folder/Data")" = "$(cd "$p/share/vorlatch" && pwd -P)/Data" ] || fail "links not renewed"
[ -f "$folder/Config.cfg" ] || fail "Config.cfg lost"

# Without XDG_DATA_HOME (or with a relative one) the folder is ~/.local/share/vorlatch.
# (--help and --version create nothing: a short game does.)
env -u XDG_DATA_HOME HOME="$home" "$p/bin/vorlatch" --headless --ticks 2 >/dev/null 2>&1 || fail "default folder"
HOME="$home" XDG_DATA_HOME=relative "$p/bin/vorlatch" --headless --ticks 2 >/dev/null 2>&1 || fail "relative folder"
[ -L "$home/.local/share/vorlatch/Data" ] || fail "no game folder under ~/.local/share"
[ ! -e relative ] || fail "relative XDG_DATA_HOME used"

# An unwritable folder (under a plain file, which even root cannot write into): one line, exit 1.
: >"$stage/plain"
if HOME="$home" XDG_DATA_HOME="$stage/plain/data" "$p/bin/vorlatch" --headless --ticks 2 >"$stage/out.txt" 2>"$stage/err.txt"; then
    fail "launcher ran with an unwritable folder"
fi
[ "$(wc -l <"$stage/err.txt")" -eq 1 ] || fail "expected one line, got: $(cat "$stage/err.txt")"
grep -q "^vorlatch: cannot write the game folder $stage/plain/data/vorlatch" "$stage/err.txt" ||
    fail "unclear message: $(cat "$stage/err.txt")"
[ ! -s "$stage/out.txt" ] || fail "the game ran anyway"
echo "install test: ok"
