#!/usr/bin/env bash
# Shows what the release build can do today.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Tidemoor: the runtime foundation libraries are built in build/release."
echo "Neither program (tdm-convert, Tidemoor) exists yet; see the README for what works."
echo "Foundation benchmarks: make bench"
