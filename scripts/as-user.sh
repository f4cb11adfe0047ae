#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as an ordinary account (nobody) with a fresh temporary home,
# because users are not root and root hides permission faults.
# As an ordinary user already, runs the command as it is. BRUMO_TEST_POSTGRES
# (the tests' throwaway server) goes along.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
home="$(mktemp -d /tmp/brumo-user-XXXXXX)"
chown nobody:nogroup "$home"
trap 'rm -rf "$home"' EXIT
setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
  env HOME="$home" TMPDIR="$home" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  ${BRUMO_TEST_POSTGRES:+BRUMO_TEST_POSTGRES="$BRUMO_TEST_POSTGRES"} "$@"
