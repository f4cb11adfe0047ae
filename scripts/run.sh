#!/usr/bin/env bash
# Sets up the machine, builds the station and runs it on its embedded default:
# the device emulator on a pseudo-terminal, registered as COM9.
#  - With a display (DISPLAY or WAYLAND_DISPLAY): the station's window. Press
#    OK in the conditions dialog (after setting a number of jumps from 1 to
#    10) and measure with Enter; the emulator stops when the station ends.
#  - Without one: a short automatic series measured headless with
#    brumotimer-cli, saved, shown again and drawn into build/demo-result.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"

# A data folder of its own, so the demo leaves the user's settings alone.
export XDG_CONFIG_HOME="$here/build/demo-config"
mkdir -p "$XDG_CONFIG_HOME"
bin="$here/build/tools"
out="$here/build/demo-result.csv"

"$bin/pulsewright-emu" --com 9 --wait 300-900 --flight 350-600 --blip 0.3 --seed "$RANDOM" \
  > "$here/build/demo-emulator.log" 2>&1 &
emu=$!
trap 'kill "$emu" 2>/dev/null || true; wait "$emu" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q '^COM' "$here/build/demo-emulator.log" && break
  sleep 0.1
done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== BrumoTimerQv (the emulator is COM9; its log: build/demo-emulator.log)"
  "$here/build/app/BrumoTimerQv"
  exit 0
fi

echo "== brumotimer-cli measure --auto --jumps 5 --out $out"
"$bin/brumotimer-cli" measure --auto --jumps 5 --out "$out"
echo "== brumotimer-cli show $out"
"$bin/brumotimer-cli" show "$out"
echo "== brumotimer-cli render $out --png $here/build/demo-result.png"
"$bin/brumotimer-cli" render "$out" --png "$here/build/demo-result.png"
