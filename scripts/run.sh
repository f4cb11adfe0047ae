#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds the station and runs it on its embedded default:
# the device emulator on a pseudo-terminal, registered as COM9, and a demo
# data folder whose settings (a demo subject, five jumps, COM9) are made the
# first time by the station's own code and left as the user changes them.
#  - With a display (DISPLAY or WAYLAND_DISPLAY): the station's window. The
#    conditions dialog comes filled in: OK finds the emulator; then measure
#    with Enter; the emulator stops when the station ends.
#  - Without one: a short automatic series measured headless with
#    brumotimer-cli, saved, shown again and drawn into build/demo-result.png,
#    then ten rebound jumps the same way (build/demo-rebound.png).
# The emulator's athlete rebounds when the station arms again within a
# quarter of a second of a landing (rebound jumps); otherwise it waits.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"

# A data folder of its own, so the demo leaves the user's settings alone.
export XDG_CONFIG_HOME="${BRUMO_DEMO_DIR:-$here/build/demo-config}"
mkdir -p "$XDG_CONFIG_HOME"
bin="$here/build/tools"
out="$here/build/demo-result.csv"
# Without a login session (root on a bare machine) there is no runtime
# folder; the station gets a private one instead of Qt's warning.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/brumo-runtime-XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
"$bin/brumotimer-cli" demo-settings --port 9 >/dev/null

"$bin/pulsewright-emu" --com 9 --wait 300-900 --flight 350-600 --contact 150-250 --blip 0.3 \
  --seed "$RANDOM" \
  > "$here/build/demo-emulator.log" 2>&1 &
emu=$!
trap 'kill "$emu" 2>/dev/null || true; wait "$emu" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q '^COM' "$here/build/demo-emulator.log" && break
  sleep 0.1
done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$here/build/app/BrumoTimerQv" &
  station=$!
  # Said once the window is up (or after a few seconds without xdotool).
  for _ in $(seq 50); do
    command -v xdotool >/dev/null && [ -n "${DISPLAY:-}" ] &&
      xdotool search --onlyvisible --name 'BrumoTimerQv' >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "== BrumoTimerQv: OK in the dialog finds the emulator (COM9), then Enter (F12) measures a jump,"
  echo "   Space (F1) redoes it, Ctrl+S saves the series. Rebound jumps: Settings, Arm automatically,"
  echo "   Rebound jumps, then a new series (Ctrl+N) and one Enter. The emulator's log: build/demo-emulator.log"
  wait "$station"
  exit 0
fi

echo "== brumotimer-cli measure --auto --jumps 5 --out $out"
"$bin/brumotimer-cli" measure --auto --jumps 5 --out "$out"
echo "== brumotimer-cli show $out"
"$bin/brumotimer-cli" show "$out"
echo "== brumotimer-cli render $out --png $here/build/demo-result.png"
"$bin/brumotimer-cli" render "$out" --png "$here/build/demo-result.png"
rebound="$here/build/demo-rebound.csv"
echo "== brumotimer-cli measure --auto --rebound --jumps 10 --out $rebound --force"
"$bin/brumotimer-cli" measure --auto --rebound --jumps 10 --out "$rebound" --force --quiet
echo "== brumotimer-cli render $rebound --png $here/build/demo-rebound.png"
"$bin/brumotimer-cli" render "$rebound" --png "$here/build/demo-rebound.png"
