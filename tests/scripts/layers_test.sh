#!/bin/sh
# The layer rules of docs/style.md, checked on the #include lines of the tree given as the first
# argument. Names every file and include that breaks one.
set -u
root="${1:?usage: layers_test.sh SOURCE_DIR}"
cd "$root" || exit 1
bad=0

# check RULE FORBIDDEN ALLOWED FOLDERS...: every quoted include under FOLDERS whose header matches
# FORBIDDEN and not ALLOWED (extended regular expressions; an empty ALLOWED allows nothing).
check() {
    rule="$1" forbidden="$2" allowed="$3"
    shift 3
    found=$(grep -rEn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" |
        sed 's/^\([^:]*\):[0-9]*:[^"]*"\([^"]*\)".*/\1 \2/' |
        awk -v f="$forbidden" -v a="$allowed" -v rule="$rule" \
            '$2 ~ f && (a == "" || $2 !~ a) { printf "layer rule broken: %s includes \"%s\" (%s)\n", $1, $2, rule }')
    if [ -n "$found" ]; then
        printf '%s\n' "$found"
        bad=1
    fi
}

check "the platform reaches nothing above it" '^(persist|world|vehicles|shell|menus)/' '' src/platform
check "persist reaches nothing above it" '^(world|vehicles|shell|menus)/' '' src/persist
check "world and vehicles reach the shell only through game_state.h and key_state.h" \
    '^(shell|menus)/' '^shell/(game_state|key_state)\.h$' src/world src/vehicles
check "menus reach the form only through its header, shell/unit_pr.h" \
    '^shell/' '^shell/(unit_pr|game_state|key_state)\.h$' src/menus
# The platform's private headers (SDL objects, pads): included by its own sources only.
private='^platform/(screen_native|gamepad)\.h$'
check "bench/ and tools/ use public headers only" "$private" '' bench tools
check "only the platform includes its private headers" "$private" '' \
    src/world src/vehicles src/shell src/menus src/persist src/main.cpp

exit $bad
