#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
         ./usr/share/man/man1/BrumoTimerQv.1.gz ./usr/share/man/man1/brumotimer-cli.1.gz \
         ./usr/share/man/man1/pulsewright-emu.1.gz ./usr/share/doc/brumotimer-qv/copyright \
         ./usr/share/doc/brumotimer-qv/changelog.gz \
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
# Debian's own checker: no error and no warning.
lint="$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
[ -z "$lint" ] || echo "$lint"
if grep -q '^[EW]: ' <<<"$lint"; then echo "lintian reports errors or warnings"; exit 1; fi

# The manual page of brumotimer-cli shows every command and option.
page="$(zcat "$root/usr/share/man/man1/brumotimer-cli.1.gz" | MANWIDTH=100 man -l - 2>/dev/null || true)"
for word in ports find measure show render recover demo-settings --port --jumps --unweight \
            --auto --out --force --quiet --png --size; do
  grep -q -- "$word" <<<"$page" || { echo "the manual page does not say $word"; exit 1; }
done
# Every manual page, English and Japanese, formats without a warning (groff's
# and man's: a broken request, a line that cannot be set).
for gz in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/ja/man1/*.1.gz; do
  said="$(zcat "$gz" | LANG=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null || true)"
  [ -z "$said" ] || { echo "the manual page $gz: $said"; exit 1; }
done
# Each English page begins with the program's synopsis (its --help's Usage line).
for gz in "$root"/usr/share/man/man1/*.1.gz; do
  zcat "$gz" | grep -q '^\.SH SYNOPSIS' || { echo "no synopsis in $gz"; exit 1; }
done
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "package checks passed"
