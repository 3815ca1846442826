#!/usr/bin/env bash
# docs/ANSWERS-ZERO.md's list of the binding members that answer 0 is the one scripts/list-answers-zero makes
# from the code; and on a small tree of its own, a member whose body is only "return 0;" (comments
# and statements that only discard arguments aside) is listed under its class, one that does
# something or whose 0 is the true answer is not, and a page whose list misses a member fails the
# check.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# 1. The source tree: the page's list is current.
if ! out=$("$root/scripts/list-answers-zero" --check 2>&1); then fail "$out"; fi

# 2. A tree of its own.
dir=$tmp/tree
mkdir -p "$dir/scripts" "$dir/foundation/tv3d65/geometry" "$dir/foundation/bass"
cp "$root/scripts/list-answers-zero" "$dir/scripts/"
cat >"$dir/foundation/tv3d65/geometry/CTVThing.cpp" <<'CPP'
#include "foundation/tv3d65/geometry/CTVThing.h"

CTVThing::CTVThing() {}
int CTVThing::Stub(int, float) {
  return 0;
}
int CTVThing::Explained() const {
  // Nothing to do here.
  return 0;
}
std::shared_ptr<CTVThing> CTVThing::Make(std::function<void(int)>) { return nullptr; }
void CTVThing::Nothing() {}
int CTVThing::Works(int x) {
  value_ = x;
  return 0;
}
int CTVPhysics::GetDefaultMaterialGroup() {
  return 0;
}
int CTVThing::Discards(int a, int b) {
  (void)a, (void)b;
  return 0;
}
void CTVThing::Ignores(int a) {
  (void)a;
  // Nothing to do here.
}
std::shared_ptr<CTVThing> CTVThing::Find(const std::string& name) {
  static_cast<void>(name);
  return WrapEngineHandle<CTVThing>(0);
}
int CTVThing::Uses(int a) {
  (void)a;
  value_ = a;
  return 0;
}
std::shared_ptr<CTVThing> CTVThing::Found(int handle) {
  (void)handle;
  return WrapEngineHandle<CTVThing>(handle);
}
CPP
cat >"$dir/foundation/bass/TBassThing.cpp" <<'CPP'
float TBassThing::Level() {
  return 0.0f;
}
CPP
mkdir -p "$dir/docs"
cat >"$dir/docs/ANSWERS-ZERO.md" <<'MD'
# Tree
<!-- answers-0 begin -->
- `CTVThing`: `Discards`, `Explained`, `Find`, `Ignores`, `Make`, `Nothing`, `Stub`
<!-- answers-0 end -->
MD
expected='- `CTVThing`: `Discards`, `Explained`, `Find`, `Ignores`, `Make`, `Nothing`, `Stub`
- `TBassThing`: `Level`'
got=$("$dir/scripts/list-answers-zero")
[[ $got == "$expected" ]] || fail "the small tree's list: $got"
if out=$("$dir/scripts/list-answers-zero" --check 2>&1); then
  fail "a page that misses TBassThing passes the check"
else
  grep -qF '+- `TBassThing`: `Level`' <<<"$out" || fail "the check does not show the missing line: $out"
fi
printf '%s\n' '# Tree' '<!-- answers-0 begin -->' "$expected" '<!-- answers-0 end -->' >"$dir/docs/ANSWERS-ZERO.md"
if ! out=$("$dir/scripts/list-answers-zero" --check 2>&1); then fail "a current page fails: $out"; fi

((failures == 0)) || exit 1
echo "answers-0 list: ok"
