#!/usr/bin/env bash
# Usage: scripts/ci-times.sh [--cores N] [--fresh-deps] [--keep] [--work DIR]
#                             [--ccache-dir DIR]
#
# Measures what continuous integration costs: clones the committed HEAD into
# a scratch directory, runs `bash .ci/run` there with an empty ccache, and
# prints the wall time of each step (setup, configure, build and tests of
# each preset), the test time of each CTest label, the ten slowest test
# cases of each preset and the ten slowest translation units and links.
#
#   --cores N     run on the first N processors only (taskset), so that nproc,
#                 the build and ctest -j all see N; the CI budget is given for
#                 8 and for 2
#   --fresh-deps  also build SDL3 again into the scratch directory, as setup
#                 does on a new machine (Debian packages already installed
#                 stay installed)
#   --keep        keep the scratch directory (default: removed at the end)
#   --work DIR    the scratch directory (default: a new one under $TMPDIR)
#   --ccache-dir DIR
#                 the ccache folder the run fills (default: a new empty one in
#                 the scratch directory); it must be empty for a measurement,
#                 and an empty ~/.cache/ccache given here is warm afterwards
#                 for every clone (ccache keys on paths below the checkout)
#
# Each compile and link goes through cmake/time-compile.sh, which records its
# CPU seconds beside its wall seconds: on a busy machine the wall times of
# single files say little, their CPU times hardly change. The sum of the CPU
# seconds divided by a core count is what a build on that many idle cores
# needs at least.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cores=
fresh_deps=0
keep=0
work=
ccache_dir=
while [ $# -gt 0 ]; do
  case $1 in
    --cores) cores=${2:?--cores needs a number}; shift 2 ;;
    --fresh-deps) fresh_deps=1; shift ;;
    --keep) keep=1; shift ;;
    --work) work=${2:?--work needs a directory}; shift 2 ;;
    --ccache-dir) ccache_dir=${2:?--ccache-dir needs a directory}; shift 2 ;;
    *) echo "usage: scripts/ci-times.sh [--cores N] [--fresh-deps] [--keep] [--work DIR] [--ccache-dir DIR]" >&2
       exit 2 ;;
  esac
done

if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/tidemoor-ci-times.XXXXXX")
else
  mkdir -p "$work"
fi
if [ "$keep" -eq 0 ]; then
  trap 'rm -rf "$work"' EXIT
fi

say() { printf 'ci-times: %s\n' "$*"; }

say "cloning $(git -C "$repo" rev-parse --short HEAD) into $work/tidemoor (uncommitted changes are not measured)"
rm -rf "$work/tidemoor"
git clone --quiet --no-hardlinks "$repo" "$work/tidemoor"
git -C "$work/tidemoor" checkout --quiet "$(git -C "$repo" rev-parse HEAD)"
# The JSON-Schema test suite lives beside the checkout (../shared/data), or
# beside the main checkout when this is a linked worktree; the clone sees the
# same folder.
main_checkout=$(dirname "$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir)")
for shared in "$repo/../shared" "$main_checkout/../shared"; do
  if [ -d "$shared" ] && [ ! -e "$work/shared" ]; then
    ln -s "$(cd "$shared" && pwd)" "$work/shared"
  fi
done

export CCACHE_DIR=${ccache_dir:-$work/ccache}
mkdir -p "$CCACHE_DIR"
if [ -n "$(find "$CCACHE_DIR" -type f ! -name ccache.conf ! -name stats | head -n 1)" ]; then
  say "warning: $CCACHE_DIR is not empty; the figures below are not those of a cold cache"
fi
# The launcher replaces CMake's own ccache launcher; compiles still go through
# ccache, as in CI.
if command -v ccache >/dev/null; then
  export TDM_TIME_CCACHE=$(command -v ccache)
fi
if [ "$fresh_deps" -eq 1 ]; then
  export TDM_DEPS_CACHE="$work/deps"
fi
tu_log="$work/translation-units.txt"
: >"$tu_log"
launcher="$work/tidemoor/cmake/time-compile.sh;$tu_log"
export CMAKE_C_COMPILER_LAUNCHER="$launcher" CMAKE_CXX_COMPILER_LAUNCHER="$launcher"
export CMAKE_CXX_LINKER_LAUNCHER="$launcher"

run=(bash .ci/run)
if [ -n "$cores" ]; then
  run=(taskset -c "0-$((cores - 1))" "${run[@]}")
fi
say "running ${run[*]} on $( [ -n "$cores" ] && taskset -c "0-$((cores - 1))" nproc || nproc) processors (load now: $(cut -d' ' -f1-3 /proc/loadavg))"
start=$SECONDS
status=0
(cd "$work/tidemoor" && "${run[@]}") >"$work/ci.log" 2>&1 || status=$?
total=$((SECONDS - start))
say "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$status" -ne 0 ]; then
  tail -n 40 "$work/ci.log" >&2
  say "the CI run failed (status $status) after ${total} s; its log: $work/ci.log"
  [ "$keep" -eq 1 ] || trap - EXIT
  exit "$status"
fi

echo
echo "== Steps (wall seconds)"
grep '^ci-time: ' "$work/ci.log" | sed 's/^ci-time: /  /'
printf '  %-34s %6d s\n' "whole run" "$total"

for preset in release asan; do
  build="$work/tidemoor/build/$preset"
  [ -d "$build" ] || continue
  echo
  echo "== Test time per label, $preset (seconds summed over the label's tests)"
  python3 - "$build" <<'EOF'
import json, subprocess, sys
build = sys.argv[1]
listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                    capture_output=True, text=True, check=True).stdout)
labels = {}
for test in listing.get("tests", []):
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels[test["name"]] = prop["value"]
times = {}
try:
    for line in open(f"{build}/Testing/Temporary/CTestCostData.txt"):
        if line.startswith("---"):
            break
        parts = line.split()
        if len(parts) >= 3:
            times[" ".join(parts[:-2])] = float(parts[-1])
except FileNotFoundError:
    pass
sums = {}
for name, seconds in times.items():
    for label in labels.get(name, ["(none)"]):
        count, total = sums.get(label, (0, 0.0))
        sums[label] = (count + 1, total + seconds)
for label, (count, total) in sorted(sums.items()):
    print(f"  {label:<12} {count:5d} tests {total:9.1f} s")
print(f"  ten slowest test cases:")
for name, seconds in sorted(times.items(), key=lambda item: -item[1])[:10]:
    print(f"    {seconds:8.2f} s  {name}")
EOF
done

echo
echo "== Translation units and links (CPU = user + system seconds; wall under the load above)"
python3 - "$tu_log" <<'EOF'
import sys
rows = []
for line in open(sys.argv[1]):
    parts = line.split(maxsplit=3)
    if len(parts) == 4 and not parts[3].startswith("TryCompile"):  # CMake's own compiler checks
        user, system, wall, out = parts
        rows.append((float(user) + float(system), float(wall), out.strip()))
def show(title, chosen):
    print(f"  {title}:")
    for cpu, wall, out in sorted(chosen, key=lambda row: -row[0])[:10]:
        print(f"    {cpu:7.1f} s CPU {wall:7.1f} s wall  {out}")
compiles = [row for row in rows if row[2].endswith(".o")]
links = [row for row in rows if not row[2].endswith(".o")]
for preset in sorted({row[2].split("/", 1)[0] for row in rows}):
    mine_c = [row for row in compiles if row[2].startswith(preset + "/")]
    mine_l = [row for row in links if row[2].startswith(preset + "/")]
    print(f"  {preset}: {len(mine_c)} compiles {sum(r[0] for r in mine_c):7.0f} s CPU, "
          f"{len(mine_l)} links {sum(r[0] for r in mine_l):6.0f} s CPU")
show("ten slowest translation units", compiles)
show("ten slowest links", links)
EOF
