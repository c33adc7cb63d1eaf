#!/usr/bin/env bash
# The systemd units of systemd/ and the scheduling guide: the guide shows
# each unit as it is installed, systemd-analyze accepts an instance of each,
# and the command of the service and the guide's crontab line each give
# dorvexrun the arguments of a planning run of their plan group, with the
# key file and the log folder set.
#   systemd_units.sh SOURCE_DIR
set -euo pipefail
src=$1
guide="$src/docs/scheduling.md"
work=$(mktemp -d /tmp/dorvex-units.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "systemd_units: $*" >&2; exit 1; }

# The fenced blocks of the guide, one file each, named by their kind.
awk -v dir="$work" '
  /^```[a-z]+[ \t]*$/ { n++; file = dir "/" substr($1, 4) "." n; inside = 1; printf "" > file; next }
  /^```/ && inside { inside = 0; close(file); next }
  inside { print > file }' "$guide"
for unit in dorvexrun@.service dorvexrun@.timer; do
  shown=0
  for b in "$work"/ini.*; do cmp -s "$b" "$src/systemd/$unit" && shown=1; done
  [ $shown = 1 ] || fail "$guide does not show systemd/$unit as it stands"
done

# Instance KN of each (the manual page need not be installed here).
mkdir "$work/units"
cp "$src/systemd/dorvexrun@.service" "$work/units/dorvexrun@KN.service"
cp "$src/systemd/dorvexrun@.timer" "$work/units/dorvexrun@KN.timer"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify --man=no "$work/units/dorvexrun@KN.service" "$work/units/dorvexrun@KN.timer" ||
    fail "systemd-analyze verify refuses the units"
else
  echo "systemd-analyze is missing (Debian package systemd): the units are not verified"
fi

# A dorvexrun that writes its arguments, one a line, then the two settings.
mkdir "$work/bin" "$work/state"
cat >"$work/bin/dorvexrun" <<'SH'
#!/bin/sh
for a; do printf '%s\n' "$a"; done
printf 'key=%s log=%s\n' "$DORVEXRUN_KEY_FILE" "$DORVEXRUN_LOG_DIR"
SH
chmod +x "$work/bin/dorvexrun"

# What the fake got: |config| |user| and a planning run of plan group KN
# from today to the horizon, the job time a timestamp, the job key
# |user|-KN, optimised when marked; the key file and the log folder set.
expect_run() {
  local got=$1 config=$2 user=$3 what=$4
  local want
  want=$(printf '%s\n' "$config" "$user" 00000000 00000000 NEU STAMP "$user-KN" KN 00000 00000 AUTO_OPTIM \
         "key=/etc/dorvexrun/key log=/var/log/dorvexrun")
  [ "$(sed '6s/^[0-9]\{14\}$/STAMP/' <<<"$got")" = "$want" ] || fail "$what gives dorvexrun:"$'\n'"$got"
}

# The service: systemd's $$ and %% unescaped, %I the instance, the
# Environment= lines its environment.
unit="$src/systemd/dorvexrun@.service"
cmd=$(sed -n 's/^ExecStart=//p' "$unit")
cmd=${cmd//'$$'/'$'} cmd=${cmd//'%%'/'%'} cmd=${cmd//'%I'/KN}
mapfile -t environment < <(sed -n 's/^Environment=//p' "$unit")
got=$(cd "$work/state" && env -i PATH="$work/bin:/usr/bin:/bin" "${environment[@]}" bash -c "$cmd") ||
  fail "the service's ExecStart does not run: $cmd"
expect_run "$got" /etc/dorvexrun/dorvexrun.cfg timer "the service's ExecStart"

# The crontab: its variables, and its line's command as cron runs it (an
# unescaped % ends the command, \% is a percent sign; /bin/sh), in a scratch
# folder for the working directory.
tab=$(cat "$work"/crontab.*)
mapfile -t environment < <(grep -E '^[A-Z_]+=' <<<"$tab")
line=$(grep -E '^[0-9*]' <<<"$tab")
cmd=$(sed -E -e 's/^([^ ]+ +){5}//' -e 's/(^|[^\\])%.*/\1/' <<<"$line")
cmd=${cmd//'\%'/'%'} cmd=${cmd//'/var/lib/dorvexrun'/"$work/state"}
got=$(env -i PATH="$work/bin:/usr/bin:/bin" "${environment[@]}" /bin/sh -c "$cmd") ||
  fail "the guide's crontab line does not run as cron runs it: $cmd"
expect_run "$got" /etc/dorvexrun/dorvexrun.cfg cron "the guide's crontab line"
echo "units and guide agree; the service and the crontab line start a planning run of KN"
