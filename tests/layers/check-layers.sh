#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-layers.sh BUILD TARGET:HEADER...: each layer_allowed_* target builds;
# every other fails, and for the header it names (not for some other fault).
set -uo pipefail
build="$1"
shift
status=0
for pair in "$@"; do
  target="${pair%%:*}"
  header="${pair#*:}"
  out="$(cmake --build "$build" --target "$target" 2>&1)"
  built=$?
  if [[ "$target" == layer_allowed_* ]]; then
    if [ $built -ne 0 ]; then
      echo "FAIL $target: should build"; echo "$out" | tail -5; status=1
    else
      echo "ok   $target builds"
    fi
  elif [ $built -eq 0 ]; then
    echo "FAIL $target: built, but includes $header across the rule"; status=1
  elif ! grep -q "$header: No such file or directory" <<<"$out"; then
    echo "FAIL $target: failed for another reason"; echo "$out" | tail -5; status=1
  else
    echo "ok   $target cannot include $header"
  fi
done
exit $status
