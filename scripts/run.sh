#!/usr/bin/env bash
# Sets up the machine, builds the station and runs it on its embedded default.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
# A sample series: two jumps of 0.500 s and 0.600 s.
"$here/build/tools/brumotimer-cli" series 12345678 12845678 20000000 20600000
