#!/usr/bin/env bash
# scripts/tidy reads files compiled alike as one unit. Three small files, two of which define the
# same private name: the clash is split apart without a compile error reaching the report, a
# finding in the second file is reported at its own file and line, and a real compile error in a
# file is still reported when it shares a unit with others. Files that passed are remembered in
# the test's own cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME=$tmp/cache
cd "$tmp"
mkdir -p src build

cat >src/a.cpp <<'EOF'
namespace {
int g_reset = 1;
}  // namespace
int A() { return g_reset; }
EOF
cat >src/b.cpp <<'EOF'
#include <string>
#include <utility>
namespace {
int g_reset = 2;
}  // namespace
int B() {
  std::string s = "x";
  std::string t = std::move(s);
  return static_cast<int>(s.size() + t.size()) + g_reset;
}
EOF
cat >src/c.cpp <<'EOF'
int C() { return 3; }
EOF

database() {
  local sep="" f
  printf '['
  for f in "$@"; do
    printf '%s{"directory": "%s", "file": "%s", "command": "clang++ -std=c++20 -c %s -o %s.o"}' \
      "$sep" "$tmp" "$tmp/src/$f" "$tmp/src/$f" "$f"
    sep=","
  done
  printf ']\n'
}

fail() {
  echo "tidy_test: $1"
  echo "--- scripts/tidy said:"
  cat out
  exit 1
}

database a.cpp b.cpp c.cpp >build/compile_commands.json
status=0
"$root/scripts/tidy" build src/a.cpp src/b.cpp src/c.cpp >out 2>&1 || status=$?
((status == 1)) || fail "expected exit code 1 for the finding, got $status"
grep -q '^  src/b.cpp:9:[0-9]*: .*bugprone-use-after-move' out || fail "the use after move in b.cpp line 9 is not reported"
grep -q 'clang-diagnostic-error' out && fail "the clash of the two g_reset reached the report"
grep -q 'units split where files clash' out || fail "the clashing unit was not split"
[[ $(grep -c '^  src/' out) -eq 1 ]] || fail "expected exactly one finding"

# A file that does not compile, in a unit with files that do: its error is reported.
cat >src/d.cpp <<'EOF'
int D() { return no_such_name; }
EOF
database a.cpp c.cpp d.cpp >build/compile_commands.json
status=0
"$root/scripts/tidy" build src/a.cpp src/c.cpp src/d.cpp >out 2>&1 || status=$?
((status == 1)) || fail "expected exit code 1 for the compile error, got $status"
grep -q "^  src/d.cpp:1:[0-9]*: error: use of undeclared identifier 'no_such_name'" out ||
  fail "the compile error in d.cpp is not reported"

# Clean files pass, read as one unit.
database a.cpp c.cpp >build/compile_commands.json
"$root/scripts/tidy" build src/a.cpp src/c.cpp >out 2>&1 || fail "clean files failed"
grep -q '2 files, 1 clang-tidy runs' out || fail "the two clean files were not read as one unit"

# A file that passed is not read again while nothing it is made of changes, in this tree or in
# another clone of it; a change to a header it includes, or to the file, has it read again; a
# file with a finding is read (and reported) every time.
mkdir -p one/src one/build
cp src/a.cpp src/c.cpp one/src/
cp src/b.cpp one/src/b.cpp
printf '#pragma once\ninline int H() { return 1; }\n' >one/src/h.h
printf '#include "h.h"\nint E() { return H(); }\n' >one/src/e.cpp
build_tree() { # $1: the tree; compiles it with ninja, which records what each object read
  cat >"$1/build/build.ninja" <<'NINJA'
rule cxx
  command = c++ -std=c++20 -MD -MF $out.d -c $in -o $out
  depfile = $out.d
  deps = gcc
NINJA
  local f sep=""
  printf '[' >"$1/build/compile_commands.json"
  for f in a c e b; do
    echo "build $f.o: cxx $1/src/$f.cpp" >>"$1/build/build.ninja"
    printf '%s{"directory": "%s", "file": "%s", "command": "c++ -std=c++20 -o %s.o -c %s"}' \
      "$sep" "$1/build" "$1/src/$f.cpp" "$f" "$1/src/$f.cpp" >>"$1/build/compile_commands.json"
    sep=","
  done
  printf ']\n' >>"$1/build/compile_commands.json"
  ninja -C "$1/build" >/dev/null
}
tidy_tree() { # $1: the tree, then the files; the output is in out
  local tree=$1 status=0
  shift
  (cd "$tree" && "$root/scripts/tidy" build "$@") >out 2>&1 || status=$?
  return $status
}
build_tree "$tmp/one"
tidy_tree one src/a.cpp src/c.cpp src/e.cpp || fail "clean files failed"
grep -q '3 files, 1 clang-tidy runs$' out || fail "the first run did not read the three files"
tidy_tree one src/a.cpp src/c.cpp src/e.cpp || fail "clean files failed the second time"
grep -q '3 files, 0 clang-tidy runs; 3 files unchanged since they passed' out ||
  fail "files that passed unchanged were read again"

cp -r one two
build_tree "$tmp/two"
tidy_tree two src/a.cpp src/c.cpp src/e.cpp || fail "clean files failed in the second clone"
grep -q '3 files unchanged since they passed' out || fail "the second clone read its files again"

printf '#pragma once\ninline int H() { return 2; }\n' >two/src/h.h
tidy_tree two src/a.cpp src/c.cpp src/e.cpp || fail "clean files failed after the header changed"
grep -q '3 files, 1 clang-tidy runs; 2 files unchanged since they passed' out ||
  fail "the file whose header changed was not read again (or the others were)"

for run in first second; do
  status=0
  tidy_tree one src/b.cpp src/c.cpp || status=$?
  ((status == 1)) || fail "the $run run did not fail on the finding in b.cpp"
  grep -q '^  src/b.cpp:9:[0-9]*: .*bugprone-use-after-move' out || fail "the $run run did not report b.cpp's finding"
done
