#!/usr/bin/env bash
# Usage: scripts/build.sh <preset> [test|programs]
# Installs what is missing, configures and builds one preset, and with "test"
# runs its tests through CTest. With "programs" only the programs are built
# (the build preset <preset>-programs), no test and no benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: scripts/build.sh <preset> [test|programs]}
bash scripts/setup.sh
TDM_SDL3_PREFIX=$(bash scripts/setup.sh --print-prefix)
export TDM_SDL3_PREFIX
if [ -n "$TDM_SDL3_PREFIX" ]; then
  export PKG_CONFIG_PATH="$TDM_SDL3_PREFIX/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
  export LD_LIBRARY_PATH="$TDM_SDL3_PREFIX/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
cmake --preset "$preset" >/dev/null
if [ "${2:-}" = "programs" ]; then
  cmake --build --preset "$preset-programs"
  exit 0
fi
cmake --build --preset "$preset"
if [ "${2:-}" = "test" ]; then
  ctest --preset "$preset" -j "$(nproc)"
fi
