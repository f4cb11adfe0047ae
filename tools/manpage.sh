#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a program's manual page from its own --help text (help2man), so the
# page says what the program says: manpage.sh PROGRAM VERSION SUMMARY OUT.1.gz
# [COMMAND...]; each COMMAND's own "--help" becomes a part of COMMANDS.
set -euo pipefail
# The help texts hold UTF-8 (a subject's name in an example): help2man must
# read them as such, whatever locale the build runs under.
export LC_ALL=C.UTF-8
prog="$1"; version="$2"; summary="$3"; out="$4"; shift 4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }
args=(-N --no-discard-stderr --locale=C.UTF-8 --version-string="$version" --name="$summary")
if [ $# -gt 0 ]; then
  {
    echo "[COMMANDS]"
    for c in "$@"; do
      echo ".SS $c"
      echo ".nf"
      "$prog" "$c" --help | roff
      echo ".fi"
    done
  } >"$work/commands.h2m"
  args+=(--include="$work/commands.h2m")
fi
help2man "${args[@]}" "$prog" >"$work/page.1"
gzip -9n <"$work/page.1" >"$out"
