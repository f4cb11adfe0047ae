#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a throwaway X server (Xvfb) of its own, started on a free
# display number and answering before the command starts:
#   with-xvfb.sh [-s "XVFB ARGS"] [-wm] COMMAND...
# -wm: under a real window manager (openbox, with a panel's margin at the
# bottom: scripts/openbox-rc.xml); BRUMO_TEST_WINDOW_MANAGER says so to tests.
# Unlike xvfb-run, it waits until a client can actually connect (xdpyinfo),
# so a command never starts against a display that is not there yet.
set -euo pipefail
args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  args="$2"
  shift 2
fi
manager=""
if [ "${1:-}" = "-wm" ]; then
  manager=openbox
  shift
fi
# Without -noreset the server resets each time its last client leaves (the
# readiness probe below, a window search): a client connecting just then is
# refused ("could not connect to display"), as a station once was in CI.
args="$args -noreset"
number=99
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
  number=$((number + 1))
done
log="$(mktemp)"
# shellcheck disable=SC2086
Xvfb ":$number" $args -nolisten tcp >"$log" 2>&1 &
server=$!
wm=""
trap 'kill $wm "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do
  xdpyinfo -display ":$number" >/dev/null 2>&1 && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb: Xvfb :$number did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
xdpyinfo -display ":$number" >/dev/null 2>&1 || { echo "with-xvfb: :$number does not answer" >&2; exit 1; }
if [ -n "$manager" ]; then
  DISPLAY=":$number" openbox --config-file "$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml" >>"$log" 2>&1 &
  wm=$!
  # Managing once it names itself on the root window.
  for _ in $(seq 100); do
    DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "with-xvfb: openbox did not start:" >&2; cat "$log" >&2; exit 1; }
  export BRUMO_TEST_WINDOW_MANAGER="$manager"
fi
DISPLAY=":$number" "$@"
