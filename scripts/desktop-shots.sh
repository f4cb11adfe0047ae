#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the station as a coach sees it on a laptop's screen under a
# window manager (run by screenshots.sh on Xvfb with openbox, 1366 x 768):
#   desktop-shots.sh OUTPUT_FOLDER SUFFIX
# under the interface language of the environment (SUFFIX "" for Japanese,
# "-en" for English). A first start on a new account against the device
# emulator: the conditions dialog as it opens (first-start), with the
# subject's name typed (conditions), OK finding the emulator and three jumps
# measured with Enter (series), then, saved, the history window with the
# morning's earlier series (history).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
suffix="${2:-}"
: "${DISPLAY:?needs a display}"
case "${LANGUAGE:-${LANG:-}}" in
  en*) conditions='Measurement Conditions'; save='^Choose the Results File$'
    history='History - BrumoTimerQv' ;;
  *) conditions='条件設定ダイアログ'; save='^計測結果ファイルの指定$'; history='履歴 - BrumoTimerQv' ;;
esac
home="$(mktemp -d)"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
# A new account's home: the station says where its files go as "~/.config/...".
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$runtime"
emu="" app=""
trap 'kill $app $emu 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$home" "$runtime"' EXIT
fail() { echo "desktop-shots: $*" >&2; import -window root "$out/failed$suffix.png" 2>/dev/null || true; exit 1; }
window() {  # the first visible window whose name matches $1, waiting for it
  for _ in $(seq 150); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

"$here/build/tools/pulsewright-emu" --com 9 --wait 300-500 --flight 380-520 --seed 11 \
  >"$home/emulator.log" 2>&1 &
emu=$!
for _ in $(seq 50); do grep -q '^COM' "$home/emulator.log" && break; sleep 0.1; done
# Earlier series in the library: three athletes measured this morning on the
# command line (recorded in the station's library as the window records).
for run in "1 Yamada_Taro 1" "1 Yamada_Taro 2" "2 Sato_Hanako 1" "3 Suzuki_Ichiro 1"; do
  read -r number name trial <<<"$run"
  "$here/build/tools/brumotimer-cli" measure --port 9 --auto --jumps 5 --quiet --subject "$number" \
    --name "${name/_/ }" --weight 62.5 --trial "$trial" --out "$home/earlier-$number-$trial.csv" \
    >/dev/null 2>"$home/measure.log" || fail "the earlier series: $(cat "$home/measure.log")"
done
"$here/build/app/BrumoTimerQv" >"$home/station.log" 2>&1 &
app=$!

dialog="$(window "$conditions")" || fail "no conditions dialog"
sleep 1
import -window root "$out/desktop-first-start$suffix.png"
# The subject's number (the library knows the athlete), name, trial and a
# series of three jumps, from the first field on, as the keyboard goes.
xdotool key ctrl+a
xdotool type --delay 20 "1"
xdotool key Tab ctrl+a
xdotool type --delay 20 "Yamada Taro"
xdotool key Tab Tab ctrl+a
xdotool type --delay 20 "3"
xdotool key Tab ctrl+a
xdotool type --delay 20 "3"
sleep 0.5
import -window root "$out/desktop-conditions$suffix.png"
# OK: at its place in the dialog's table (x 224+25 of 343, y 207+7 of 228).
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH * 249 / 343)) $((HEIGHT * 214 / 228)) click 1
main="$(window ' - BrumoTimerQv$')" || fail "no main window"
sleep 1.5
xdotool windowactivate "$main" 2>/dev/null || true
for _ in 1 2 3; do
  xdotool key Return
  sleep 2.5
done
import -window root "$out/desktop-series$suffix.png"
# Saved under the proposed name (Enter in the save dialog), then the history.
xdotool key ctrl+s
box="$(window "$save")" || fail "no save dialog"
sleep 1
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do xdotool search --onlyvisible --name "$save" >/dev/null 2>&1 || break; sleep 0.1; done
xdotool windowactivate "$main" 2>/dev/null || true
xdotool key ctrl+h
window "$history" >/dev/null || fail "no history window"
sleep 1.5
import -window root "$out/desktop-history$suffix.png"
