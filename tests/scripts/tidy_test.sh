#!/usr/bin/env bash
# scripts/tidy reads files compiled alike as one unit. Three small files, two of which define the
# same private name: the clash is split apart without a compile error reaching the report, a
# finding in the second file is reported at its own file and line, and a real compile error in a
# file is still reported when it shares a unit with others.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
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
