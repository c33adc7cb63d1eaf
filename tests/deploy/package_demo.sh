#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it with lintian and
# checks what it holds and what it depends on, unpacks it into a scratch
# root, checks that its programs are hardened and runs the demo's planning
# run with the programs of that root.
#   package_demo.sh BUILD_DIR SOURCE_DIR HARDENED
# HARDENED is 0 for a build without Debian's hardening flags (the sanitizer
# build), whose programs are not checked for them.
set -euo pipefail
build=$1 src=$2 hardened=$3
work=$(mktemp -d /tmp/dorvex-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_demo: $*" >&2; exit 1; }
unset DORVEXRUN_DB_DIR DORVEXRUN_KEY DORVEXRUN_KEY_FILE
. "$src/scripts/lib.sh"

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack failed"
fi
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $work/pkg"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# lintian (scripts/test installs it): no error and no warning.  Its
# temporary files go into the scratch folder: it leaves one of its caches
# behind.
command -v lintian >/dev/null || fail "lintian is missing (Debian package lintian)"
mkdir "$work/lintian-tmp"
TMPDIR="$work/lintian-tmp" lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian found errors or warnings"; }

# Run-time dependencies: unixODBC's driver manager and OpenSSL; the drivers
# of PostgreSQL and SQLite recommended.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
has() { tr ',' '\n' <<<"$1" | sed 's/^ *//' | grep -E "^$2( |\$)" >/dev/null; }
has "$depends" 'libodbc[0-9]+' || fail "Depends lacks unixODBC's libodbc"
has "$depends" 'libssl[0-9][0-9a-z.]*' || fail "Depends lacks libssl"
has "$recommends" 'odbc-postgresql' || fail "Recommends lacks odbc-postgresql"
has "$recommends" 'libsqliteodbc' || fail "Recommends lacks libsqliteodbc"
# The extended description holds the lines as written (no list separators).
if dpkg-deb -f "$deb" Description | grep -n '^ *;'; then fail "the description holds list separators"; fi

# The files: the five programs and nothing else in bin, their manual pages
# and the tables' page, the guides, the schema scripts of every server and
# the demo's data as the example of the table guide.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
bins=$(grep '^/usr/bin/.' "$work/files" | sort | tr '\n' ' ')
[ "$bins" = "/usr/bin/dorvexaudit /usr/bin/dorvexcfg /usr/bin/dorvexdb /usr/bin/dorvexreport /usr/bin/dorvexrun " ] ||
  fail "bin holds: $bins"
for f in /usr/share/man/man1/dorvexrun.1.gz /usr/share/man/man1/dorvexcfg.1.gz \
         /usr/share/man/man1/dorvexdb.1.gz /usr/share/man/man1/dorvexreport.1.gz \
         /usr/share/man/man1/dorvexaudit.1.gz /usr/share/man/man5/dorvexrun-tables.5.gz \
         /usr/share/doc/dorvexrun/data-sources.md /usr/share/doc/dorvexrun/tables.md \
         /usr/share/doc/dorvexrun/copyright /usr/share/doc/dorvexrun/changelog.gz; do
  grep -qx "$f" "$work/files" || fail "missing $f"
done
f=/usr/share/dorvexrun/examples/data.sql
grep -qx "$f" "$work/files" || fail "missing $f"
cmp -s <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$f") "$src/scripts/demo.d/data.sql" ||
  fail "$f differs from scripts/demo.d/data.sql"
# The systemd units, as in systemd/, and disabled: nothing links them into
# a .wants folder.
for unit in dorvexrun@.service dorvexrun@.timer; do
  f=/usr/lib/systemd/system/$unit
  grep -qx "$f" "$work/files" || fail "missing $f"
  cmp -s <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$f") "$src/systemd/$unit" || fail "$f differs from systemd/$unit"
done
! grep -q '\.wants/' "$work/files" || fail "the package enables a unit"
grep -qx /usr/share/doc/dorvexrun/scheduling.md "$work/files" || fail "missing the scheduling guide"
for server in sqlserver postgresql sqlite; do
  for script in schema basis; do
    f=/usr/share/dorvexrun/db/$server/$script.sql
    grep -qx "$f" "$work/files" || fail "missing $f"
    cmp -s <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$f") "$src/db/$server/$script.sql" ||
      fail "$f differs from db/$server/$script.sql"
  done
done

dpkg -x "$deb" "$work/root"
bin="$work/root/usr/bin"
version=$("$bin/dorvexrun" --version)
[ "$version" = "dorvexrun $(dpkg-deb -f "$deb" Version)" ] || fail "--version gives '$version'"
# grep reads to the end (no -q): under pipefail an early exit would fail zcat.
zcat "$work/root/usr/share/man/man1/dorvexrun.1.gz" | grep '^\.TH DORVEXRUN 1' >/dev/null ||
  fail "dorvexrun.1.gz is no manual page"
zcat "$work/root/usr/share/man/man5/dorvexrun-tables.5.gz" | grep '^\.TH DORVEXRUN-TABLES 5' >/dev/null ||
  fail "dorvexrun-tables.5.gz is no manual page"

# The changelog's latest entry is this version.
top=$(zcat "$work/root/usr/share/doc/dorvexrun/changelog.gz" | sed -n 1p)
[[ $top == "dorvexrun ($(dpkg-deb -f "$deb" Version)) "* ]] || fail "the changelog starts with: $top"
# The installed README names installed paths only, each one in the package.
readme="$work/root/usr/share/doc/dorvexrun/README.md"
paths=$(grep -o '`/[^`]*`' "$readme" | tr -d '`' | sort -u)
[ -n "$paths" ] || fail "the installed README names no installed path"
for p in $paths; do grep -qx "$p" "$work/files" || fail "the installed README names $p, which the package lacks"; done
if sed 's|`/[^`]*`||g' "$readme" | grep -nE '\b(scripts|build|man|docs|db|tests)/'; then
  fail "the installed README names paths of the source tree"
fi

# Hardened programs (Debian's build flags): relocations read-only and bound
# at start (relro, bindnow), position-independent, stack protector, the
# fortified variants of the C library's functions.
if [ "$hardened" = 1 ]; then
  for prog in "$bin"/*; do
    name=$(basename "$prog")
    dyn=$(readelf -dW "$prog") syms=$(readelf --dyn-syms -W "$prog")
    grep -q 'GNU_RELRO' <<<"$(readelf -lW "$prog")" || fail "$name: no relro"
    grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dyn" || fail "$name: no bindnow"
    grep -qE '\(FLAGS_1\).*PIE' <<<"$dyn" || fail "$name: not position-independent"
    grep -q ' __stack_chk_fail' <<<"$syms" || fail "$name: no stack protector"
    grep -E ' __[a-z0-9_]+_chk@' <<<"$syms" | grep -v ' __stack_chk_fail' >/dev/null ||
      fail "$name: no fortified functions"
  done
fi

# The unpacked dorvexdb finds its own scripts, from a folder without db/.
mkdir -p "$work/elsewhere/catalog"
printf '[probe]\nDriver = %s\nDatabase = %s\n' "$(dorvex_sqlite_driver)" "$work/elsewhere/catalog/catalog.sqlite" \
  >"$work/elsewhere/odbc.ini"
(cd "$work/elsewhere" && ODBCINI="$work/elsewhere/odbc.ini" "$bin/dorvexdb" --dsn probe schema probe) ||
  fail "the unpacked dorvexdb cannot create a schema from its own scripts"
[ -f "$work/elsewhere/catalog/probe.sqlite" ] || fail "no probe.sqlite"

# The demo, run with the unpacked programs.
if ! DORVEX_DEMO_BIN="$bin" DORVEX_DEMO_DIR="$work/demo" "$src/scripts/demo" >"$work/demo.out" 2>&1; then
  cat "$work/demo.out"
  fail "scripts/demo failed with the unpacked programs"
fi
log="$work/demo/velumetra_php/log/dorvexrun_demo.log"
[ -f "$log" ] || fail "the demo run wrote no log"
grep -q '  \*\*\* Programmende Dorvexrun \*\*\*$' "$log" || { cat "$log"; fail "the demo run did not end"; }
if grep -q '  -Fehler' "$log"; then cat "$log"; fail "the demo run logged failures"; fi
# The demo's plan audits clean, and its proposals close no more than the
# bound on the optimisation's moves.
grep -qx 'audit: clean' "$work/demo.out" || { cat "$work/demo.out"; fail "the demo's audit is not clean"; }
bound=$(grep '^bound total ' "$work/demo.out") || fail "the demo printed no bound"
field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$bound"; }
[ "$(field proposed)" -le "$(field best)" ] && [ "$(field fitting)" -le "$(field fitting_best)" ] ||
  fail "the proposals exceed the bound: $bound"
echo "demo $bound"
rows=$(sqlite3 "$work/demo/data/demo.sqlite" "SELECT count(*) FROM Kvs730Bdp")
[ "$rows" -gt 0 ] || fail "the demo run wrote no plan rows"
echo "demo run with the unpacked programs: $rows plan rows"

# The English catalog comes with the package, and the unpacked programs
# find it beside their bin folder.
grep -qx /usr/share/locale/en/LC_MESSAGES/dorvexrun.mo "$work/files" ||
  fail "missing /usr/share/locale/en/LC_MESSAGES/dorvexrun.mo"
english=$(LC_ALL=C.UTF-8 LANGUAGE=en ODBCINI="$work/demo/odbc.ini" "$bin/dorvexdb" --dsn dorvex_demo \
            overview demo KN) || fail "the unpacked dorvexdb overview failed"
[ "${english%%$'\n'*}" = "Plan group KN" ] ||
  fail "the unpacked dorvexdb overview begins '${english%%$'\n'*}', not in English"

# The worked example of docs/tables.md as it stands, with the unpacked
# programs and their example data: its data source "plan" on SQLite, a key
# file, the password on standard input, the run log beside the working
# directory.
ex="$work/example"
mkdir -p "$ex/run" "$ex/velumetra_php/log" "$ex/catalog"
printf '[plan]\nDriver = %s\nDatabase = %s\n' "$(dorvex_sqlite_driver)" "$ex/catalog/catalog.sqlite" \
  >"$ex/odbc.ini"
(umask 077 && printf 'Ex4mple\n' >"$ex/key")
awk '/^## / { on = ($0 ~ /^## Worked example/) } on && /^```/ { n++; next } on && n == 1' \
  "$src/docs/tables.md" | sed "s|/usr/share/dorvexrun/|$work/root/usr/share/dorvexrun/|g" >"$ex/run/example.sh"
grep -q '^dorvexrun ' "$ex/run/example.sh" || fail "no dorvexrun command in the guide's worked example"
if ! (cd "$ex/run" && printf 'demo\n' | PATH="$bin:$PATH" ODBCINI="$ex/odbc.ini" DORVEXRUN_KEY_FILE="$ex/key" \
        bash -eo pipefail example.sh) >"$ex/out" 2>&1; then
  cat "$ex/run/example.sh" "$ex/out"
  fail "the worked example of docs/tables.md failed"
fi
log="$ex/velumetra_php/log/dorvexrun_demo.log"
grep -q '  \*\*\* Programmende Dorvexrun \*\*\*$' "$log" || { cat "$log"; fail "the worked example's run did not end"; }
if grep -q '  -Fehler' "$log"; then cat "$log"; fail "the worked example's run logged failures"; fi
# What the guide says its error log shows.
q() { sqlite3 "$ex/catalog/demo.sqlite" "$1"; }
[ "$(q "SELECT count(*) FROM Kvs746Err WHERE ErrFnr = 1111 AND ErrEsa = 'HLF'")" = 1 ] ||
  fail "the worked example has no single 1111 for HLF"
[ "$(q "SELECT count(*) FROM Kvs746Err WHERE ErrFnr = 1411 AND ErrPnr = '2003'")" = 1 ] ||
  fail "the worked example has no single 1411 for person 2003"
[ "$(q "SELECT count(*) FROM Kvs746Err WHERE ErrKng = 'PLANO' AND ErrFnr BETWEEN 1601 AND 1605")" -gt 0 ] ||
  fail "the worked example's optimisation wrote no 1601 to 1605"
echo "worked example of docs/tables.md: $(q "SELECT count(*) FROM Kvs730Bdp") plan rows"
