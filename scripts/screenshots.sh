#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures on Xvfb: the station against the device
# emulator with a fresh data folder, the conditions dialog answered
# (docs/conditions.png) and a short series measured with Enter
# (docs/station.png); then the same in English (docs/*-en.png). Run it when
# the picture changes; CI runs it too.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
out="${1:-$here/docs}"
mkdir -p "$out"
pictures=(station.png conditions.png station-en.png conditions-en.png)
for f in "${pictures[@]}"; do rm -f "$out/$f"; done
shoot() {
  xvfb-run -a -s "-screen 0 1280x1024x24" env -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    QT_QPA_PLATFORM=xcb "$@"
}
shoot LANG=C.UTF-8 "$here/build/tests/station_screenshots" "$out"
shoot LANG=en_US.UTF-8 LANGUAGE=en "$here/build/tests/station_screenshots" "$out" -en
for f in "${pictures[@]}"; do
  [ -s "$out/$f" ] || { echo "no $out/$f"; exit 1; }
done
echo "${pictures[*]/#/$out/}"
