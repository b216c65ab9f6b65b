#!/usr/bin/env bash
# Usage: scripts/build.sh <preset> [test|programs]
# Installs what is missing, configures and builds one preset, and with "test"
# runs its tests through CTest. With "programs" only the programs are built
# (the build preset <preset>-programs), no test and no benchmark.
# Each step ends with a line "ci-time: <preset> <step> <seconds> s" on
# standard error, so a CI log shows what every step costs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: scripts/build.sh <preset> [test|programs]}

timed() {
  local step=$1 start=$SECONDS
  shift
  "$@"
  printf 'ci-time: %-8s %-10s %6d s\n' "$preset" "$step" "$((SECONDS - start))" >&2
}

# ccache keys on paths relative to the checkout, so another clone of the
# tree (a CI run, a second work tree) reuses what this one compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

timed setup bash scripts/setup.sh
TDM_SDL3_PREFIX=$(bash scripts/setup.sh --print-prefix)
export TDM_SDL3_PREFIX
if [ -n "$TDM_SDL3_PREFIX" ]; then
  export PKG_CONFIG_PATH="$TDM_SDL3_PREFIX/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
  export LD_LIBRARY_PATH="$TDM_SDL3_PREFIX/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
timed configure cmake --preset "$preset" >/dev/null
if [ "${2:-}" = "programs" ]; then
  timed build cmake --build --preset "$preset-programs"
  exit 0
fi
timed build cmake --build --preset "$preset"
if [ "${2:-}" = "test" ]; then
  # As many tests at once as the machine has processors; the heavy ones
  # claim several (PROCESSORS) so a small machine is not oversubscribed.
  timed test ctest --preset "$preset" -j "$(nproc)"
fi
