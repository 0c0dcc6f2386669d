#!/bin/sh
# Builds the Debian packages of the game (vorlatch) and of the score server (vorlatch-scores)
# with CPack, named with the project's version: vorlatch_VERSION_ARCH.deb and
# vorlatch-scores_VERSION_ARCH.deb, written to OUTPUT_DIR (default build-package/packages).
#
#     scripts/package.sh [OUTPUT_DIR]
#
# It installs what is missing, then builds a release tree in build-package/ with Debian's
# hardening flags (dpkg-buildflags). PACKAGE_BUILD_DIR=DIR packages an existing, built tree
# instead, as the tests do.
set -eu
cd "$(dirname "$0")/.."
dir=${PACKAGE_BUILD_DIR:-}
if [ -z "$dir" ]; then
    scripts/setup.sh
    dir=build-package
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        # Every hardening feature Debian knows, immediate binding included.
        DEB_BUILD_MAINT_OPTIONS=hardening=+all
        export DEB_BUILD_MAINT_OPTIONS
        CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
            cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    fi
    # What the packages hold, and no more (the tests and benchmarks are not needed).
    cmake --build "$dir" --target vorlatch vorlatch-scores game_assets dist_files
fi
out=${1:-$dir/packages}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# cpack packages what was built above (or by the caller) without building the whole tree.
(cd "$dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    exit 1
}
for deb in "$work"/*.deb; do
    mv "$deb" "$out/"
    echo "$out/$(basename "$deb")"
done
