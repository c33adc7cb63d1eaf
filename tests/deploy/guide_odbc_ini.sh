#!/usr/bin/env bash
# The odbc.ini entries of docs/data-sources.md, as they stand: every fenced
# ini block must be a well-formed data source entry, and the SQLite and
# PostgreSQL entries, with only their placeholders filled in, must work with
# dorvexdb (and give the client encoding the guide promises).
#   guide_odbc_ini.sh SOURCE_DIR DORVEXDB
# PostgreSQL comes from the test servers (DORVEX_TEST_PG_* and their
# odbc.ini); without them only SQLite is tried, unless DORVEX_TEST_REQUIRE_PG
# is 1.
set -euo pipefail
src=$1 dorvexdb=$2
guide="$src/docs/data-sources.md"
work=$(mktemp -d /tmp/dorvex-guide.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "guide_odbc_ini: $*" >&2; exit 1; }

# The ini blocks, one file each.
awk -v dir="$work" '
  /^```ini[ \t]*$/ { n++; file = dir "/block." n; inside = 1; printf "" > file; next }
  /^```/ && inside { inside = 0; close(file); next }
  inside { print > file }' "$guide"
ls "$work"/block.* >/dev/null 2>&1 || fail "no \`\`\`ini block in $guide"

# Each block: one [section], then "Key = value" lines.
for b in "$work"/block.*; do
  awk '
    /^[ \t]*$/ { next }
    /^\[[A-Za-z0-9_]+\]$/ { sections++; next }
    /^[A-Za-z_][A-Za-z0-9_]*[ \t]*=/ { if (!sections) bad = 1; next }
    { bad = 1; print "bad line: " $0 }
    END { exit (bad || sections != 1) }' "$b" || fail "malformed entry in $guide: $(head -n1 "$b")"
done

# The block of a data source name.
entry() {
  local found
  found=$(grep -lx "\[$1\]" "$work"/block.* || true)
  [ "$(wc -w <<<"$found")" -eq 1 ] || fail "need exactly one entry [$1] in $guide"
  cat "$found"
}

# Value of a key in a section of an ini file (keys without regard to case).
ini_value() {
  awk -v sec="[$2]" -v key="$3" '
    $0 == sec { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && index($0, "=") {
      k = substr($0, 1, index($0, "=") - 1); gsub(/[ \t]/, "", k)
      if (tolower(k) == tolower(key)) {
        v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit
      }
    }' "$1"
}

# Fills the placeholders; none may be left.
fill() {
  local text=$1; shift
  while [ $# -gt 0 ]; do text=${text//"$1"/"$2"}; shift 2; done
  if grep -q '<[a-z-]*>' <<<"$text"; then fail "unfilled placeholder: $(grep -o '<[a-z-]*>' <<<"$text" | head -n1)"; fi
  printf '%s\n\n' "$text"
}

pg=0
if [ -n "${DORVEX_TEST_PG_DSN:-}" ] && [ -n "${ODBCINI:-}" ]; then
  pg_host=$(ini_value "$ODBCINI" "$DORVEX_TEST_PG_DSN" Servername)
  pg_port=$(ini_value "$ODBCINI" "$DORVEX_TEST_PG_DSN" Port)
  pg_db=$(ini_value "$ODBCINI" "$DORVEX_TEST_PG_DSN" Database)
  [ -n "$pg_host" ] && [ -n "$pg_port" ] && [ -n "$pg_db" ] || fail "no server settings for $DORVEX_TEST_PG_DSN in $ODBCINI"
  pg=1
elif [ "${DORVEX_TEST_REQUIRE_PG:-}" = 1 ]; then
  fail "PostgreSQL is required but DORVEX_TEST_PG_DSN or ODBCINI is not set"
fi

mkdir "$work/catalog"
{
  fill "$(entry planning_sqlite)" "<catalog-folder>" "$work/catalog"
  if [ $pg = 1 ]; then
    fill "$(entry planning_pg)" "<pg-host>" "$pg_host" "<pg-port>" "$pg_port" "<pg-database>" "$pg_db"
  fi
} >"$work/odbc.ini"
export ODBCINI="$work/odbc.ini"
unset DORVEXRUN_DB_DIR
db_dir="$src/db"

# SQLite: the catalog folder gets one file per schema and the base calendar.
"$dorvexdb" --dsn planning_sqlite --db-dir "$db_dir" basis 20260101 20260131
"$dorvexdb" --dsn planning_sqlite --db-dir "$db_dir" schema guide01
[ -f "$work/catalog/guide01.sqlite" ] || fail "SQLite: no guide01.sqlite in the catalog folder"
[ -f "$work/catalog/KvsBasis.sqlite" ] || fail "SQLite: no KvsBasis.sqlite in the catalog folder"
"$dorvexdb" --dsn planning_sqlite drop guide01
[ ! -e "$work/catalog/guide01.sqlite" ] || fail "SQLite: guide01.sqlite still there after drop"
echo "SQLite entry: schema created and dropped"

if [ $pg = 1 ]; then
  schema="guide_$$"
  pg_db_args=(--dsn planning_pg --user "$DORVEX_TEST_PG_USER" --password-env DORVEX_TEST_PG_PASSWORD)
  "$dorvexdb" "${pg_db_args[@]}" --db-dir "$db_dir" schema "$schema"
  dropped=0
  trap '[ $dropped = 1 ] || "$dorvexdb" "${pg_db_args[@]}" drop "$schema" >/dev/null 2>&1; rm -rf "$work"' EXIT
  # The client encoding the guide sets, also when the caller's locale is C.
  enc=$(printf 'SHOW client_encoding\n' |
        LC_ALL=C LANG=C isql -b -c -d'|' planning_pg "$DORVEX_TEST_PG_USER" "$DORVEX_TEST_PG_PASSWORD" |
        tr -d ' \r' | grep -vx 'client_encoding' | grep -vi '^SQLRowCount' | grep -v '^$' | head -n1)
  want=$(grep -oE "client_encoding TO '[A-Z0-9]+'" <<<"$(entry planning_pg)" | grep -oE "'[A-Z0-9]+'" | tr -d "'")
  [ -n "$want" ] || fail "the PostgreSQL entry sets no client encoding"
  [ "$enc" = "$want" ] || fail "PostgreSQL: client encoding is '$enc', the guide sets '$want'"
  "$dorvexdb" "${pg_db_args[@]}" drop "$schema"
  dropped=1
  echo "PostgreSQL entry: schema created and dropped, client encoding $enc"
fi
