#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures on Xvfb: the station against the device
# emulator with a fresh data folder, the conditions dialog answered
# (docs/conditions.png) and a short series measured with Enter
# (docs/station.png), the history window light and dark over half a year and
# over one morning (docs/history*.png);
# then the same in English (docs/*-en.png), and a first
# start on a 1366 x 768 screen (docs/first-start.png), and a series with power
# by a formula (docs/power.png), ten rebound jumps (docs/rebound.png) and the
# first page of their PDF report (docs/report.png). Run it when the
# picture changes; CI runs it too.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
out="${1:-$here/docs}"
mkdir -p "$out"
pictures=(station.png conditions.png history.png history-dark.png history-day.png compare.png
  station-en.png conditions-en.png history-en.png history-dark-en.png history-day-en.png
  compare-en.png first-start.png power.png rebound.png report.png)
for f in "${pictures[@]}"; do rm -f "$out/$f"; done
shoot() {
  xvfb-run -a -s "-screen 0 1280x1024x24" env -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    QT_QPA_PLATFORM=xcb "$@"
}
shoot LANG=C.UTF-8 "$here/build/tests/station_screenshots" "$out"
shoot LANG=en_US.UTF-8 LANGUAGE=en "$here/build/tests/station_screenshots" "$out" -en
# A first start on a new account on a 1366 x 768 laptop screen: the window
# fits, no error box, the conditions dialog waits for the subject's name.
home="$(mktemp -d)"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
xvfb-run -a -s "-screen 0 1366x768x24" env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 \
  XDG_CONFIG_HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb bash -c '
    "$1" & app=$!
    for i in $(seq 50); do
      xdotool search --name "条件設定" >/dev/null 2>&1 && break
      sleep 0.2
    done
    sleep 1
    import -window root "$2"
    kill $app
    wait $app || true' _ "$here/build/app/BrumoTimerQv" "$out/first-start.png"
rm -rf "$home" "$runtime"
# A series with power by a formula (watts on the power graph and in the table).
home="$(mktemp -d)"
XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=offscreen "$here/build/tools/brumotimer-cli" render \
  "$here/tests/data/result_three_jumps.csv" --power sayers-cmj --png "$out/power.png" >/dev/null
# Rebound jumps: the RJ index in place of power, contact times, the fatigue line.
XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=offscreen "$here/build/tools/brumotimer-cli" render \
  "$here/tests/data/result_rebound.csv" --png "$out/rebound.png" >/dev/null
# The same series' report, its first page as a picture (poppler draws it).
XDG_CONFIG_HOME="$home" "$here/build/tools/brumotimer-cli" report \
  "$here/tests/data/result_rebound.csv" --power lewis --out "$home/report.pdf" >/dev/null
pdftoppm -r 90 -png -singlefile "$home/report.pdf" "$out/report"
rm -rf "$home"
for f in "${pictures[@]}"; do
  [ -s "$out/$f" ] || { echo "no $out/$f"; exit 1; }
done
echo "${pictures[*]/#/$out/}"
