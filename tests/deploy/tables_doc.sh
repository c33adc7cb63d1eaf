#!/usr/bin/env bash
# Checks the data-model guide docs/tables.md and its manual page
# dorvexrun-tables(5) against what they describe: each table of
# db/tables.def has a section in the guide that lists its columns, in their
# order, each with its type; the error numbers of the guide are the ones the
# code names (constants kErr... and kFnr... of four digits), and every
# table, column and number appears in the manual page, which groff formats
# without a warning and which is plain ASCII.
#   tables_doc.sh SOURCE_DIR MAN_DIR
set -uo pipefail
src=$1 man_dir=$2
guide=$src/docs/tables.md
page=$man_dir/dorvexrun-tables.5
if ! command -v groff >/dev/null; then
  echo "groff is missing (Debian package groff-base)"
  exit 77
fi
fail=0
complain() { echo "$*"; fail=1; }

# "TABLE COLUMN KIND" per column of tables.def, KIND as "text 5" or "integer".
def=$(awk '$1 == "table" { t = $2; next }
           t != "" && /^  [A-Za-z]/ && $1 != "primary" && $1 != "index" && $1 != "clustered" {
             kind = $2; if (kind == "text") kind = kind " " $3
             print t, $1, kind
           }
           /^script / { t = "" }' "$src/db/tables.def")
[ -n "$def" ] || { echo "no columns read from db/tables.def"; exit 1; }

# "TABLE COLUMN REST" per column line of the guide's table sections.
doc=$(awk '/^### / { t = $2; sub(/:$/, "", t); next }
           /^## / { t = ""; next }
           t ~ /^Kvs/ && /^- `/ {
             col = $2; gsub(/`/, "", col)
             rest = $0; sub(/^- `[^`]*` /, "", rest)
             print t, col, rest
           }' "$guide")

for table in $(cut -d' ' -f1 <<<"$def" | uniq); do
  want=$(awk -v t="$table" '$1 == t { print $2 }' <<<"$def")
  have=$(awk -v t="$table" '$1 == t { print $2 }' <<<"$doc")
  if [ -z "$have" ]; then
    complain "docs/tables.md: no section ### $table with its columns"
    continue
  fi
  [ "$want" = "$have" ] ||
    complain "docs/tables.md: the columns of $table are not those of db/tables.def, in order:"$'\n'"$(diff <(echo "$want") <(echo "$have"))"
  while read -r _ col kind; do
    rest=$(awk -v t="$table" -v c="$col" '$1 == t && $2 == c { $1 = ""; $2 = ""; sub(/^  /, ""); print; exit }' <<<"$doc")
    [ -z "$rest" ] && continue
    case $rest in
      "$kind,"* | "$kind:"*) ;;
      *) complain "docs/tables.md: $table.$col should begin with its type '$kind': $rest" ;;
    esac
  done < <(awk -v t="$table" '$1 == t' <<<"$def")
done
for table in $(cut -d' ' -f1 <<<"$doc" | uniq); do
  grep -q "^$table " <<<"$def" || complain "docs/tables.md: $table is no table of db/tables.def"
done

# The error numbers: the code's constants, and those the guide explains.
code_dirs=()
for d in frame store plan optimise util report audit tools; do code_dirs+=("$src/$d"); done
literal=$(grep -rnE 'Err_Write\([^;]*\b1[0-9]{3}\b' "${code_dirs[@]}" --include='*.cpp' --include='*.h')
[ -z "$literal" ] || complain "an error number written without a kErr/kFnr constant:"$'\n'"$literal"
code_nrs=$(grep -rhoE 'constexpr int32_t k(Err|Fnr)[A-Za-z0-9_]* = 1[0-9]{3};' \
             "${code_dirs[@]}" --include='*.cpp' --include='*.h' | grep -oE '1[0-9]{3}' | sort -u)
[ -n "$code_nrs" ] || { echo "no error numbers found in the code"; exit 1; }
doc_nrs=$(awk '/^## / { on = ($0 ~ /^## Error numbers/) } on && /^- \*\*[0-9]+\*\*/ {
                 n = $2; gsub(/\*/, "", n); print n }' "$guide" | sort -u)
[ "$code_nrs" = "$doc_nrs" ] ||
  complain "docs/tables.md: the numbers under '## Error numbers' (>) are not those of the code (<):"$'\n'"$(diff <(echo "$code_nrs") <(echo "$doc_nrs"))"

# The manual page.
[ -f "$page" ] || { echo "$page: missing"; exit 1; }
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || complain "$page: groff warnings:"$'\n'"$warnings"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || complain "$page: man warnings:"$'\n'"$warnings"
fi
bad=$(LC_ALL=C grep -n '[^ -~]' "$page")
[ -z "$bad" ] || complain "$page: characters beyond ASCII (write them plainly in docs/tables.md):"$'\n'"$bad"
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
for word in $(cut -d' ' -f1,2 <<<"$def" | tr ' ' '\n' | sort -u) $code_nrs; do
  grep -qw -- "$word" <<<"$text" || complain "$page: does not mention $word"
done
exit $fail
