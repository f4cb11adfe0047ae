#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes translations/brumotimer_<language>.ts from the sources: new texts
# are added unfinished, texts gone from the code are dropped. A new language:
#   ./scripts/update-translations.sh de
# makes translations/brumotimer_de.ts, which the build picks up.
#   ./scripts/update-translations.sh --check
# changes nothing and fails when a .ts file is not what the sources make of
# it (a text added, changed or removed) or holds an unfinished translation.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=/usr/lib/qt6/bin/lupdate
[ -x "$LUPDATE" ] || { ./scripts/setup.sh; }

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
languages=("$@")
if [ ${#languages[@]} -eq 0 ]; then
  for ts in translations/brumotimer_*.ts; do
    name=${ts##*/brumotimer_}
    languages+=("${name%.ts}")
  done
fi
# The window's and the dialog's texts (tr, QT_TRANSLATE_NOOP) and the message
# texts of the headless code (Tr, BRUMO_TR_NOOP in platform/TextCatalog.h).
status=0
for language in "${languages[@]}"; do
  ts="translations/brumotimer_${language}.ts"
  out="$ts"
  if [ $check -eq 1 ]; then
    out="$(mktemp --suffix=.ts)"
    cp "$ts" "$out"
  fi
  "$LUPDATE" -silent -no-obsolete -locations none \
    -tr-function-alias QT_TRANSLATE_NOOP+=BRUMO_TR_NOOP,translate+=Tr \
    -source-language ja -target-language "$language" \
    -I . -extensions cpp,h app core device dialogs display exports files language library measuring \
    platform reports session settings tools/cli \
    -ts "$out"
  if [ $check -eq 1 ]; then
    if ! diff -u "$ts" "$out"; then
      echo "$ts is behind the sources: run scripts/update-translations.sh and translate" >&2
      status=1
    fi
    rm -f "$out"
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "$ts has unfinished translations" >&2
    status=1
  fi
  # A translation is the other language through and through: no Japanese
  # letter or punctuation (a "。" left at the end reads as a fault).
  if ! python3 - "$ts" <<'PY'
import re, sys, xml.etree.ElementTree as ET
japanese = re.compile('[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]')
bad = []
for message in ET.parse(sys.argv[1]).iter('message'):
    translation = message.find('translation')
    texts = [translation.text or ''] + [n.text or '' for n in translation.iter('numerusform')]
    bad += [t for t in texts if japanese.search(t)]
for t in bad:
    print(sys.argv[1] + ': Japanese in a translation: ' + t, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  then
    status=1
  fi
done
exit $status
