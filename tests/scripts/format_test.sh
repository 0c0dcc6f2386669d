#!/bin/sh
# Every C++ source and header of the game, the server, the tools, the tests and the benchmarks
# must match .clang-format; names each file that does not. The tree to check is the first
# argument; clang-format can be given as the second.
set -u
root="${1:?usage: format_test.sh SOURCE_DIR [CLANG_FORMAT]}"
clang_format="${2:-clang-format}"
if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "format_test: $clang_format not found (scripts/setup.sh installs it)" >&2
    exit 1
fi
cd "$root" || exit 1
files=$(find src server tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
# One run over all files; each mismatch is reported as "FILE:LINE:COL: error: ...".
# shellcheck disable=SC2086
if report=$("$clang_format" --style=file --dry-run --Werror $files 2>&1); then
    exit 0
fi
bad=$(printf '%s\n' "$report" | grep -- '-Wclang-format-violations' | cut -d: -f1 | sort -u)
if [ -z "$bad" ]; then
    printf '%s\n' "$report" >&2
    echo "format_test: clang-format failed" >&2
    exit 1
fi
for file in $bad; do
    echo "not formatted: $file (run clang-format -i $file)"
done
exit 1
