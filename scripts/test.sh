#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds everything and runs every test. The library's
# server cases run against BRUMO_TEST_POSTGRES when it names a server, else
# against a throwaway PostgreSQL server started here and stopped at the end.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
if [ -z "${BRUMO_TEST_POSTGRES:-}" ]; then
  pgdir="$(mktemp -d /tmp/brumo-pg-XXXXXX)"
  trap '"$here/scripts/pg-throwaway.sh" stop "$pgdir" || true; rm -rf "$pgdir"' EXIT
  BRUMO_TEST_POSTGRES="$("$here/scripts/pg-throwaway.sh" start "$pgdir")"
  export BRUMO_TEST_POSTGRES
fi
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
