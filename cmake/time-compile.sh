#!/usr/bin/env bash
# Usage: cmake/time-compile.sh <log> <compiler command...>
# A compiler launcher for measurements (scripts/ci-times.sh): runs the command
# unchanged and appends "<user s> <system s> <wall s> <build folder>/<output>"
# to <log> (the build folder is the preset's: release/src/os/...o).
# The CPU seconds hardly depend on how busy the machine is, the wall seconds do.
log=$1
shift
out=unknown
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
TIMEFORMAT="%3U %3S %3R"
exec 3>&1 4>&2
times=$( { time "$@" 1>&3 2>&4; } 2>&1 )
status=$?
printf '%s %s/%s\n' "$times" "${PWD##*/}" "$out" >>"$log"
exit "$status"
