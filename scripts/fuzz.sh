#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs each for the
# given time: fuzz.sh [MINUTES per target, default 1]. Corpora persist in
# build-fuzz/corpus-<target>, seeded from the golden files.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-1}"
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
cd "$here"
CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo ./scripts/build.sh build-fuzz -DBRUMO_FUZZ=ON \
  -DBRUMO_SANITIZE=fuzz -DBRUMO_TESTS=OFF -DBRUMO_BENCH=OFF -DBRUMO_GUI=OFF
for exe in build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  target="$(basename "$exe")"
  corpus="build-fuzz/corpus-$target"
  mkdir -p "$corpus"
  cp -n tests/data/*.csv tests/data/*.ini tests/data/*.journal "$corpus"/ 2>/dev/null || true
  echo "== $target ($seconds s)"
  "$exe" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 4
done
