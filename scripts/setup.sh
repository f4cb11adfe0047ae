#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the station, its tests and its tools need.
# Runs `apt-get update` once and installs only what is missing, so it is quick
# on a machine that already has everything.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
  libqt6sql6-sqlite libqt6sql6-psql libpq-dev postgresql
  fonts-ipafont-gothic xvfb
  clang libclang-rt-14-dev
  libx11-dev xauth xdotool x11-utils imagemagick openbox man-db
  dpkg-dev desktop-file-utils appstream
  help2man lintian
  libxlsxwriter-dev python3-openpyxl qpdf poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
