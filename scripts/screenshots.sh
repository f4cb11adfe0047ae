#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures on Xvfb: the station against the device
# emulator with a fresh data folder, the conditions dialog answered
# (docs/conditions.png) and a short series measured with Enter
# (docs/station.png). Run it when the picture changes; CI runs it too.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
out="${1:-$here/docs}"
mkdir -p "$out"
rm -f "$out/station.png" "$out/conditions.png"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
  "$here/build/tests/station_screenshots" "$out"
for f in station.png conditions.png; do
  [ -s "$out/$f" ] || { echo "no $out/$f"; exit 1; }
done
echo "$out/station.png $out/conditions.png"
