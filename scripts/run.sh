#!/usr/bin/env bash
# Sets up the machine, builds the station and runs it on its embedded default:
# the device emulator on a pseudo-terminal and a short automatic series,
# measured headless, saved and shown again (and, without a display, drawn
# as the station shows it into build/demo-result.png).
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

echo "== brumotimer-cli measure --auto --jumps 5 --out $out"
"$bin/brumotimer-cli" measure --auto --jumps 5 --out "$out"
echo "== brumotimer-cli show $out"
"$bin/brumotimer-cli" show "$out"

# Without a display the picture of the series is drawn into a file instead.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== brumotimer-cli render $out --png $here/build/demo-result.png"
  "$bin/brumotimer-cli" render "$out" --png "$here/build/demo-result.png"
fi
