#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures on Xvfb: the station against the device
# emulator with a fresh data folder, the conditions dialog answered
# (docs/conditions.png) and a short series measured with Enter
# (docs/station.png), the history window light and dark over half a year and
# over one morning (docs/history*.png);
# then the same in English (docs/*-en.png), the station on a 1366 x 768
# screen under a window manager (docs/desktop-*.png), and a series with power
# by a formula (docs/power.png), ten rebound jumps (docs/rebound.png) and the
# first page of their PDF report (docs/report.png), a drop-jump ladder and
# a timed rebound test (docs/drop-ladder.png, docs/timed-test.png). Run it when the
# picture changes; CI runs it too.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
out="${1:-$here/docs}"
mkdir -p "$out"
pictures=(station.png conditions.png history.png history-dark.png history-day.png compare.png
  station-en.png conditions-en.png history-en.png history-dark-en.png history-day-en.png
  compare-en.png power.png rebound.png report.png session-report.png session-report-en.png
  testing-day.png testing-day-en.png athletes-screen.png athletes-screen-en.png
  athletes-screen-dark.png athletes-screen-dark-en.png
  drop-ladder.png drop-ladder-en.png timed-test.png timed-test-en.png
  desktop-first-start.png desktop-conditions.png desktop-series.png desktop-history.png
  desktop-first-start-en.png desktop-conditions-en.png desktop-series-en.png desktop-history-en.png)
for f in "${pictures[@]}"; do rm -f "$out/$f"; done
shoot() {
  xvfb-run -a -s "-screen 0 1280x1024x24" env -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    QT_QPA_PLATFORM=xcb "$@"
}
shoot LANG=C.UTF-8 "$here/build/tests/station_screenshots" "$out"
shoot LANG=en_US.UTF-8 LANGUAGE=en "$here/build/tests/station_screenshots" "$out" -en
# The jump tests measured in the window: a drop-jump ladder from five boxes
# with its profile, a 15-second timed rebound test with its mean power.
for mode in dj rj-time; do
  shoot LANG=C.UTF-8 "$here/build/tests/jump_test_screenshots" "$out" "$mode"
  shoot LANG=en_US.UTF-8 LANGUAGE=en "$here/build/tests/jump_test_screenshots" "$out" "$mode" -en
done
# A squad's testing session, two athletes flagged: its report's page.
for suffix in "" -en; do
  pdftoppm -r 90 -png -singlefile "$out/session-report$suffix.pdf" "$out/session-report$suffix"
  rm -f "$out/session-report$suffix.pdf"
done
# On a 1366 x 768 laptop screen under a window manager (openbox, a panel's
# margin), in Japanese and in English: a first start on a new account, the
# conditions dialog filled in, a series and the history
# (docs/desktop-*.png; scripts/desktop-shots.sh).
for language in "LANG=C.UTF-8|" "LANG=en_US.UTF-8 LANGUAGE=en|-en"; do
  # shellcheck disable=SC2086
  "$here/scripts/with-xvfb.sh" -s "-screen 0 1366x768x24" -wm env -u LC_ALL -u LC_MESSAGES \
    -u LANGUAGE ${language%|*} QT_QPA_PLATFORM=xcb "$here/scripts/desktop-shots.sh" "$out" "${language#*|}"
done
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
