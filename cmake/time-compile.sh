#!/usr/bin/env bash
# Usage: cmake/time-compile.sh <log> <compiler command...>
# A compiler launcher for measurements (scripts/ci-times.sh): runs the command
# unchanged and appends "<user s> <system s> <wall s> <build folder>/<output>"
# to <log> (the build folder is the preset's: release/src/os/...o).
# The CPU seconds hardly depend on how busy the machine is, the wall seconds do.
# With TDM_TIME_CCACHE set to ccache's path, compiles (not links) go through
# it, as they do in a CI build: the measurement then includes ccache's cost on
# a miss, and the cache it fills serves later builds of any clone.
log=$1
shift
out=unknown
prev=
compile=0
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  [ "$arg" = "-c" ] && compile=1
  prev=$arg
done
if [ "$compile" -eq 1 ] && [ -n "${TDM_TIME_CCACHE:-}" ]; then
  set -- "$TDM_TIME_CCACHE" "$@"
fi
TIMEFORMAT="%3U %3S %3R"
exec 3>&1 4>&2
times=$( { time "$@" 1>&3 2>&4; } 2>&1 )
status=$?
printf '%s %s/%s\n' "$times" "${PWD##*/}" "$out" >>"$log"
exit "$status"
