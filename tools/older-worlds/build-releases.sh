#!/usr/bin/env bash
# Builds the test program of each older release from its commit, outside the repository, with the world driver in it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
cache=${GRELO_OLDER_RELEASES:-${XDG_CACHE_HOME:-$HOME/.cache}/grelo-older-releases}
releases=${*:-$(grep -v '^#' "$here/releases")}
for commit in $releases; do
    src=$cache/$commit
    if [[ ! -f $src/CMakeLists.txt ]]; then
        mkdir -p "$src"
        git -C "$repo" archive "$commit" | tar -x -C "$src"
    fi
    # Outside a repository a release would record its project's version at each start, not its commit, as a
    # player's build of it does.
    if [[ -f $src/cmake/world_release.cmake ]] && ! grep -q "set(release $commit)" "$src/cmake/world_release.cmake"; then
        sed -i "s/set(release \${FALLBACK})/set(release $commit)/" "$src/cmake/world_release.cmake"
    fi
    # Copied only when changed, so that a build already made is not made again. A release that builds the driver
    # into its own tests has today's in its place.
    driver=$src/tests/localserver/older_world_driver.cpp
    grep -qs 'tools/older-worlds/world_driver.cpp' "$src/tests/CMakeLists.txt" && driver=$src/tools/older-worlds/world_driver.cpp
    cmp -s "$here/world_driver.cpp" "$driver" || cp "$here/world_driver.cpp" "$driver"
    if [[ ! -f $src/build/dev/build.ninja ]]; then
        (cd "$src" && GRELO_BAKE_CACHE=${GRELO_BAKE_CACHE:-/work/.bake-cache} \
            cmake --preset dev -DGRELO_SHARE_CACHE=ON --log-level=WARNING >/dev/null)
    fi
    cmake --build "$src/build/dev" --target test_localserver -j3
done
