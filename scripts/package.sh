#!/usr/bin/env bash
# Builds the Debian package brumotimer-qv_<version>_amd64.deb in build/ and
# checks it: the validators, the file list, an unpacked copy that runs, and
# the declared dependencies.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
cd "$here/build"
rm -f brumotimer-qv_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb="$(ls brumotimer-qv_*_amd64.deb)"
echo "== $deb"

desktop-file-validate "$here/data/BrumoTimerQv.desktop"
appstreamcli validate --no-net "$here/data/io.github.brumotimer.BrumoTimerQv.metainfo.xml"

files="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/BrumoTimerQv ./usr/bin/brumotimer-cli ./usr/bin/pulsewright-emu \
         ./usr/share/applications/BrumoTimerQv.desktop \
         ./usr/share/icons/hicolor/scalable/apps/brumotimer-qv.svg \
         ./usr/share/icons/hicolor/48x48/apps/brumotimer-qv.png \
         ./usr/share/metainfo/io.github.brumotimer.BrumoTimerQv.metainfo.xml; do
  grep -q " $f\$" <<<"$files" || { echo "missing in the package: $f"; exit 1; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
version="$("$root/usr/bin/brumotimer-cli" --version)"
echo "$version"
[ "$version" = "brumotimer-cli $(dpkg-deb -f "$deb" Version)" ] || { echo "version mismatch"; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for d in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libc6; do
  grep -q "$d" <<<"$depends" || { echo "not declared: $d"; exit 1; }
done
echo "package checks passed"
