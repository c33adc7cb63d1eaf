# Shared by scripts/demo and scripts/test: installs what is missing and builds.
# shellcheck shell=bash

DORVEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

dorvex_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "need root for: $*" >&2; return 1; fi
}

# Installs the Debian packages that are not there yet.
dorvex_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  dorvex_as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive dorvex_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# dpkg-dev: Debian's build flags (dpkg-buildflags) and the package's
# dependencies (dpkg-shlibdeps).  gettext: msgfmt builds the language
# catalogs (po/), xgettext and msgcmp check them.  liblemon-dev: the maximum
# flow of the proposals' bound (templates only, nothing to install beside
# the programs).
DORVEX_BUILD_PACKAGES=(g++ cmake make dpkg-dev unixodbc unixodbc-dev libsqliteodbc libssl-dev libgtest-dev gettext liblemon-dev)
# The headless browser in which the tests look at the occupancy report.
DORVEX_BROWSER_PACKAGES=(chromium)

# The libFuzzer targets (scripts/test-fuzz): clang++ and its sanitizer runtimes.
DORVEX_FUZZ_PACKAGES=(clang libclang-rt-dev)

# Configures and builds into $DORVEX_ROOT/build.
dorvex_build() {
  cmake -S "$DORVEX_ROOT" -B "$DORVEX_ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$DORVEX_ROOT/build" -j "$(nproc)"
}

# Prints the name of the SQLite 3 ODBC driver as registered by the package.
dorvex_sqlite_driver() {
  if grep -q '^\[SQLite3\]' /etc/odbcinst.ini 2>/dev/null; then echo SQLite3; return; fi
  local so; so=$(dpkg -L libsqliteodbc 2>/dev/null | grep 'libsqlite3odbc.so$' | head -n1)
  echo "${so:-SQLite3}"
}

# Runs a PostgreSQL program as the unprivileged server user.
dorvex_run_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Starts a throwaway PostgreSQL server on a free loopback port with data in
# $1/pg, prepares a SQLite catalog folder in $1/sqlite, writes $1/odbc.ini
# and exports the variables the database tests read (PostgreSQL as a second
# target too, whose schemas compare texts as SQL Server: DORVEX_TEST_PG_SS).
# The server runs with fsync off unless DORVEX_PG_FSYNC=on (the benchmark's
# durable server).
dorvex_start_test_servers() {
  local work=$1
  chmod 755 "$work"
  local pgdata="$work/pg"
  local pgbin; pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  local pg_user=dorvex
  local pg_password; pg_password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  local port=55432
  while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done

  mkdir -p "$pgdata"
  printf '%s\n' "$pg_password" >"$work/pwfile"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$pgdata" "$work/pwfile"; fi
  dorvex_run_pg "$pgbin/initdb" -D "$pgdata" -U "$pg_user" --pwfile="$work/pwfile" -A scram-sha-256 -E UTF8 >/dev/null
  rm -f "$work/pwfile"
  # A port can look free and still refuse the bind (a connection of another
  # program lingering on it): then the next free port is tried.
  local tries=0
  until dorvex_run_pg "$pgbin/pg_ctl" -D "$pgdata" -w -l "$pgdata/server.log" \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $pgdata -c fsync=${DORVEX_PG_FSYNC:-off} -c max_connections=200" start >/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || { cat "$pgdata/server.log" >&2; return 1; }
    port=$((port + 1))
    while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  done
  PGPASSWORD=$pg_password "$pgbin/psql" -h 127.0.0.1 -p "$port" -U "$pg_user" -d postgres -qc "CREATE DATABASE dorvex" >/dev/null

  mkdir -p "$work/sqlite"
  cat >"$work/odbc.ini" <<INI
[dorvex_test_sqlite]
Driver = $(dorvex_sqlite_driver)
Database = $work/sqlite/catalog.sqlite
Timeout = 10000

[dorvex_test_pg]
Driver = PostgreSQL ANSI
Servername = 127.0.0.1
Port = $port
Database = dorvex

[dorvex_test_pg_rb1]
Driver = PostgreSQL ANSI
Servername = 127.0.0.1
Port = $port
Database = dorvex
Protocol = 7.4-1

[dorvex_test_pg_rb0]
Driver = PostgreSQL ANSI
Servername = 127.0.0.1
Port = $port
Database = dorvex
Protocol = 7.4-0
INI
  # The drivers as registered, but without psqlODBC's communication log,
  # which Debian switches on and which leaves one file in /tmp per connection.
  sed 's/^CommLog *= *1/CommLog=0/' /etc/odbcinst.ini >"$work/odbcinst.ini"
  export ODBCSYSINI="$work"
  export ODBCINI="$work/odbc.ini"
  export DORVEX_TEST_SQLITE_DSN=dorvex_test_sqlite
  export DORVEX_TEST_PG_DSN=dorvex_test_pg DORVEX_TEST_PG_USER=$pg_user DORVEX_TEST_PG_PASSWORD=$pg_password
  export DORVEX_TEST_PG_SS=1
  # The same server through data sources whose driver sets no savepoint of
  # its own: one rolls a transaction back as a whole on an error, one does
  # nothing; for the tests of the units of work.
  export DORVEX_TEST_PG_RB1_DSN=dorvex_test_pg_rb1 DORVEX_TEST_PG_RB0_DSN=dorvex_test_pg_rb0
  cat >"$work/env.sh" <<ENV
export ODBCSYSINI=$work
export ODBCINI=$work/odbc.ini
export DORVEX_TEST_SQLITE_DSN=dorvex_test_sqlite
export DORVEX_TEST_PG_DSN=dorvex_test_pg DORVEX_TEST_PG_USER=$pg_user DORVEX_TEST_PG_PASSWORD=$pg_password
export DORVEX_TEST_PG_SS=1
export DORVEX_TEST_PG_RB1_DSN=dorvex_test_pg_rb1 DORVEX_TEST_PG_RB0_DSN=dorvex_test_pg_rb0
ENV
}

# Stops the server of dorvex_start_test_servers and removes its folder.
dorvex_stop_test_servers() {
  local work=$1
  local pgbin; pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  if [ -f "$work/pg/postmaster.pid" ]; then
    dorvex_run_pg "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
