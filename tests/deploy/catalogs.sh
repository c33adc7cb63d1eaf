#!/usr/bin/env bash
# The language catalogs in po/ hold every planner's text of the code and
# nothing else: xgettext takes the texts from the sources (T, N_, TN,
# Anzahl_Text), and each catalog must translate all of them and keep none
# that the code no longer has.
#   catalogs.sh SOURCE_DIR
set -uo pipefail
src=$1
for tool in xgettext msgcmp; do
  command -v $tool >/dev/null || { echo "$tool is missing (Debian package gettext)"; exit 77; }
done
work=$(mktemp -d /tmp/dorvex-catalogs.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail=0
(cd "$src" && xgettext --from-code=UTF-8 -C -k -kT -kN_ -kTN:1,2 -kAnzahl_Text:2,3 \
   -o "$work/dorvexrun.pot" report/*.cpp util/*.cpp tools/*.cpp) || exit 1
for po in "$src"/po/*.po; do
  msgcmp "$po" "$work/dorvexrun.pot" || { echo "$po lacks texts of the code"; fail=1; }
  msgcmp --use-untranslated "$work/dorvexrun.pot" "$po" ||
    { echo "$po holds texts that the code no longer has"; fail=1; }
done
exit $fail
