#!/usr/bin/env bash
# The demo's report and its terminal overview name the same classes for
# every slot day: runs scripts/demo with the programs of the build tree,
# then takes from the report each cell's location, position, day, slot
# start and kind with its classes, and the same from `dorvexdb overview`,
# and compares the two lists.
#   demo_classes.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d /tmp/dorvex-demo-classes.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "demo_classes: $*" >&2; exit 1; }
unset DORVEX_DEMO_BIN DORVEX_DEMO_DIR LANGUAGE
export LC_ALL=C

if ! DORVEX_DEMO_BIN="$build" DORVEX_DEMO_DIR="$work/demo" "$src/scripts/demo" >"$work/demo.out" 2>&1; then
  cat "$work/demo.out"
  fail "scripts/demo failed"
fi
report="$work/demo/report.html"
[ -f "$report" ] || fail "the demo wrote no report"
ODBCINI="$work/demo/odbc.ini" "$build/dorvexdb" --dsn dorvex_demo overview demo KN >"$work/overview"

# "ESO ESA YYYYMMDD START KIND | classes" per cell of the report's grids.
grep -oE '<section class="raster" id="r[0-9]+" data-eso="[^"]*" data-esa="[^"]*"|<td class="z k-[a-z]+" data-tag="[0-9]+" data-von="[0-9]+" data-art="[0-9]+" title="[^"]*"' \
    "$report" |
  sed -E -e 's/^<section .* data-eso="([^"]*)" data-esa="([^"]*)"$/unit \1 \2/' \
         -e 's/^<td .* data-tag="([0-9]+)" data-von="([0-9]+)" data-art="([0-9]+)" title="([^"]*)"$/cell \1 \2 \3 | \4/' |
  awk '$1 == "unit" { eso = $2; esa = $3; next } { sub(/^cell /, ""); print eso " " esa " " $0 }' |
  sort >"$work/report.classes"

# The same from the overview: a day line "Mo 04.01.2027  Tagestyp WT", then
# a line per slot with location, position, times, kind and the classes.
awk -v from="$(grep -oE 'data-tag="[0-9]+"' "$report" | sort | head -n1 | grep -oE '[0-9]+')" \
    -v to="$(grep -oE 'data-tag="[0-9]+"' "$report" | sort | tail -n1 | grep -oE '[0-9]+')" '
  /^[A-Z][a-z] [0-9][0-9]\.[0-9][0-9]\.[0-9][0-9][0-9][0-9] / { split($2, d, "."); day = d[3] d[2] d[1]; next }
  /^ +[^ ]+ +[^ ]+ .*[0-9][0-9]:[0-9][0-9]–[0-9][0-9]:[0-9][0-9] / {
    match($0, /[0-9][0-9]:[0-9][0-9]–/)
    start = substr($0, RSTART, 2) * 60 + substr($0, RSTART + 3, 2)
    rest = substr($0, RSTART + RLENGTH)
    split(rest, f, " ")
    i = index($0, "wie geschrieben ")
    if (day >= from && day <= to) print $1 " " $2 " " day " " start " " f[2] " | " substr($0, i)
  }' "$work/overview" | sort >"$work/overview.classes"

cells=$(wc -l <"$work/report.classes")
[ "$cells" -gt 0 ] || fail "no cells in the report"
if ! diff -u "$work/report.classes" "$work/overview.classes" >"$work/diff"; then
  cat "$work/diff"
  fail "the report and the overview disagree (report: -, overview: +)"
fi
echo "report and overview agree on all $cells slot days of the demo"
