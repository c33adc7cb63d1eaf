#!/usr/bin/env bash
# Checks the manual pages: groff formats each without a warning, and each
# page names every option and command that its program's --help names (and
# dorvexrun(1) every argument of the usage line).
#   man_pages.sh MAN_DIR BIN_DIR
set -uo pipefail
man_dir=$1 bin_dir=$2
if ! command -v groff >/dev/null; then
  echo "groff is missing (Debian package groff-base)"
  exit 77
fi
fail=0
complain() { echo "$*"; fail=1; }

for prog in dorvexrun dorvexcfg dorvexdb dorvexreport dorvexaudit; do
  page="$man_dir/$prog.1"
  [ -f "$page" ] || { complain "$page: missing"; continue; }
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || complain "$page: groff warnings:"$'\n'"$warnings"
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || complain "$page: man warnings:"$'\n'"$warnings"
  fi

  # Plain text of the page, and the words that --help names.
  text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
  help=$("$bin_dir/$prog" --help)
  words=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help")
  case $prog in
    dorvexrun) words+=$'\n'$(head -n1 <<<"$help" | grep -oE '\b[A-Z]{2,}\b') ;;
    dorvexcfg) words+=$'\n'$(grep -oE 'dorvexcfg (set|get|show)' <<<"$help" | cut -d' ' -f2) ;;
    dorvexdb) words+=$'\n'$(sed -n '/^commands:/,/^[^ ]/p' <<<"$help" | grep -oE '^  [a-z]+' | tr -d ' ') ;;
  esac
  for w in $(sort -u <<<"$words"); do
    grep -qF -- "$w" <<<"$text" || complain "$page: does not mention $w (from $prog --help)"
  done
done
exit $fail
