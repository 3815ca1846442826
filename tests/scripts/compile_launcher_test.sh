#!/usr/bin/env bash
# cmake/compile-launcher: a precompiled header compiled again while its old copy is still in place
# is made afresh, so the compiler cache answers with the entry a fresh clone's compile would find
# (the compiler writes different bytes each time it makes one, and every file that uses the
# header is cached by those bytes). Other outputs are left for the compiler, and its exit status
# is the launcher's.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
launcher=$root/cmake/compile-launcher
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "compile_launcher_test: $*" >&2
  exit 1
}

# The exit status passes through, and an object file already there is not removed first.
: >"$tmp/old.o"
set +e
"$launcher" sh -c 'test -e "$1" && exit 7' sh "$tmp/old.o" -o "$tmp/old.o"
status=$?
set -e
[[ $status -eq 7 ]] || fail "the launcher ended with $status, not the command's 7, or removed the object"

if ! command -v ccache >/dev/null; then
  echo "compile_launcher_test: ccache is not installed; the cache half is skipped"
  exit 0
fi
# A precompiled header as CMake compiles one: its rule includes the header it makes.
mkdir -p "$tmp/build" "$tmp/cache"
printf '#include <string>\n#include <vector>\n' >"$tmp/build/cmake_pch.hxx"
: >"$tmp/build/cmake_pch.hxx.cxx"
export CCACHE_DIR=$tmp/cache CCACHE_NOHASHDIR=1 CCACHE_BASEDIR=$tmp
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
compile_pch() {
  (cd "$tmp/build" && "$@" ccache c++ -std=c++20 -x c++-header -include "$tmp/build/cmake_pch.hxx" \
    -o cmake_pch.hxx.gch -c cmake_pch.hxx.cxx)
}
digest() { md5sum "$tmp/build/cmake_pch.hxx.gch" | cut -d' ' -f1; }
# The first compile, in a folder without the header: what a fresh clone makes and caches.
compile_pch "$launcher"
fresh=$(digest)
# Again with the old copy in place (an incremental build), through the launcher: the cache's entry.
compile_pch "$launcher"
[[ $(digest) == "$fresh" ]] || fail "a header made again over its old copy was not the cached fresh one"
# Without the launcher the old copy is read as part of the compile: another cache entry, other bytes
# (this is what the launcher is for).
compile_pch env
[[ $(digest) != "$fresh" ]] || fail "the check itself: the compile without the launcher hit the cache"
echo "compile_launcher_test: ok"
