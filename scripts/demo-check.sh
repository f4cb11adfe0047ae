#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the run command's first minute on a display (CI runs it under
# xvfb-run): from a fresh demo folder, ./scripts/run.sh reaches the filled
# conditions dialog with no message box before it, OK finds the emulator and
# closes it, one Enter measures one jump, and closing the window ends the
# emulator. Pictures of the way go to the folder given (default: a temporary one).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
shots="${1:-$(mktemp -d)}"
mkdir -p "$shots"
: "${DISPLAY:?needs a display (xvfb-run -a scripts/demo-check.sh)}"
# The checks find the windows by their Japanese titles.
unset LANGUAGE LC_MESSAGES
export LC_ALL=C.UTF-8
export BRUMO_DEMO_DIR="$(mktemp -d)"
journal="$BRUMO_DEMO_DIR/qelmira/BrumoTimer/series.journal"
log="$(mktemp)"
fail() { echo "demo-check: $*"; import -window root "$shots/failed.png" 2>/dev/null || true; exit 1; }

setsid "$here/scripts/run.sh" >"$log" 2>&1 &
run=$!
trap 'kill -- -"$run" 2>/dev/null || true' EXIT

# The dialog, with no message box ("BrumoTimerQv" alone) before it.
dialog=""
for _ in $(seq 600); do
  if xdotool search --onlyvisible --name '^BrumoTimerQv$' >/dev/null 2>&1; then fail "a message box came first"; fi
  dialog="$(xdotool search --onlyvisible --name '条件設定ダイアログ' 2>/dev/null | head -1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { cat "$log"; fail "no conditions dialog"; }
sleep 0.5
import -window root "$shots/demo-dialog.png"

# OK: at its place in the dialog's table (x 224+25 of 343, y 207+7 of 228).
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH * 249 / 343)) $((HEIGHT * 214 / 228)) click 1
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '条件設定ダイアログ' >/dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '条件設定ダイアログ' >/dev/null 2>&1; then fail "OK did not close the dialog"; fi
if xdotool search --onlyvisible --name '^BrumoTimerQv$' >/dev/null 2>&1; then fail "a message box after OK"; fi

# One Enter in the main window: one jump, as the station's journal says.
main="$(xdotool search --onlyvisible --name ' - BrumoTimerQv$' | head -1)"
[ -n "$main" ] || fail "no main window"
xdotool windowfocus "$main" || true
sleep 0.3

# Under a window manager: the whole frame, title bar included, inside the
# work area (the status bar is where the station says what it waits for).
if [ -n "${BRUMO_TEST_WINDOW_MANAGER:-}" ]; then
  read -r ax ay aw ah _ <<<"$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,/ /g')"
  read -r el er et eb <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
  info="$(xwininfo -id "$main")"
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  left=$((x - el)) top=$((y - et)) right=$((x + w + er)) bottom=$((y + h + eb))
  echo "demo-check: frame ${left},${top} to ${right},${bottom}; work area ${ax},${ay} ${aw}x${ah}"
  if [ "$left" -lt "$ax" ] || [ "$top" -lt "$ay" ] || [ "$right" -gt $((ax + aw)) ] ||
    [ "$bottom" -gt $((ay + ah)) ]; then
    fail "the window's frame is not inside the work area"
  fi
fi
xdotool key Return
jumps=0
for _ in $(seq 100); do
  jumps=$(grep -c '^T ' "$journal" 2>/dev/null || true)
  [ "${jumps:-0}" -ge 2 ] && break
  sleep 0.1
done
[ "${jumps:-0}" -eq 2 ] || fail "expected one jump (two instants), the journal has ${jumps:-0}"
sleep 0.5
import -window root "$shots/demo-one-jump.png"
grep -q 'Enter (F12)' "$log" || fail "the terminal did not say what to press"
if grep -q 'XDG_RUNTIME_DIR' "$log"; then fail "Qt's runtime-folder warning was shown"; fi

# Closing the window (and answering its question about the unsaved jump)
# ends the station, and with it the emulator.
xdotool windowfocus "$main" || true
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 50); do
  box="$(xdotool search --onlyvisible --name '^BrumoTimerQv$' 2>/dev/null | head -1 || true)"
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -n "$box" ]; then
  xdotool windowfocus "$box" || true
  xdotool key Return
fi
for _ in $(seq 100); do
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$run" 2>/dev/null; then fail "the station did not end"; fi
# The run command and its emulator are the process group setsid made (its id
# is $run): a member still there is the emulator outliving the station. No
# search by name, which another account's emulator would match.
if kill -0 -- -"$run" 2>/dev/null; then fail "the emulator outlived the station"; fi
trap - EXIT
echo "demo-check: passed ($shots)"
