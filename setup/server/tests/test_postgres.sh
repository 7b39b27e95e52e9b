#!/usr/bin/env bash
# A private PostgreSQL 15 server for the database tests.
#   test_postgres.sh start STATE   makes and starts it; STATE receives its
#                                  settings as NAME=value lines
#   test_postgres.sh stop STATE    stops it and removes its folder
# The server lives in a temporary folder owned by the postgres user, with
# its own socket folder and 127.0.0.1 at a free port.  On the socket root
# is peer-mapped to the roles "root" and "postgres" (both superusers); over
# TCP one role with a random scram password may create databases and
# roles.  A watchdog stops the server after two hours whatever happens.
set -euo pipefail
command="${1:-}"
state="${2:-}"
[[ -n "$command" && -n "$state" ]] || { echo "usage: $0 start|stop STATE" >&2; exit 2; }
bindir=/usr/lib/postgresql/15/bin
lifetime=7200

stop_server() {
  [[ -f "$state" ]] || return 0
  local dir watchdog
  dir="$(sed -n 's/^TALDRIN_TEST_PG_DIR=//p' "$state")"
  watchdog="$(sed -n 's/^TALDRIN_TEST_PG_WATCHDOG=//p' "$state")"
  [[ -n "$watchdog" ]] && kill "$watchdog" 2>/dev/null || true
  if [[ -n "$dir" && -d "$dir/data" ]]; then
    runuser -u postgres -- "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  [[ -n "$dir" && "$dir" == /tmp/taldrin-pg-* ]] && rm -rf "$dir"
  rm -f "$state"
}

case "$command" in
stop)
  stop_server
  ;;
start)
  for tool in initdb pg_ctl; do
    [[ -x "$bindir/$tool" ]] || { echo "$bindir/$tool is missing: run tools/install-deps.sh" >&2; exit 1; }
  done
  stop_server
  dir="$(mktemp -d /tmp/taldrin-pg-XXXXXX)"
  chmod 755 "$dir"
  mkdir "$dir/socket"
  chown postgres "$dir" "$dir/socket"
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  user=taldrin_test
  password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
  runuser -u postgres -- "$bindir/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=peer --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1
  cat >"$dir/data/pg_hba.conf" <<HBA
local all all peer map=taldrin
host all all 127.0.0.1/32 scram-sha-256
HBA
  cat >"$dir/data/pg_ident.conf" <<IDENT
taldrin root root
taldrin root postgres
taldrin postgres postgres
IDENT
  runuser -u postgres -- "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir/socket -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" start >/dev/null
  runuser -u postgres -- psql -X -q -h "$dir/socket" -p "$port" -d postgres -v ON_ERROR_STOP=1 \
    -v pw="$password" <<SQL
CREATE ROLE root SUPERUSER LOGIN;
CREATE ROLE $user LOGIN CREATEDB CREATEROLE PASSWORD :'pw';
SQL
  ( setsid bash -c "sleep $lifetime; runuser -u postgres -- '$bindir/pg_ctl' -D '$dir/data' -m immediate stop; rm -rf '$dir'" \
      </dev/null >/dev/null 2>&1 & echo $! >"$dir/watchdog" )
  umask 077
  cat >"$state" <<STATE
TALDRIN_TEST_PG_DIR=$dir
TALDRIN_TEST_PG_SOCKET=$dir/socket
TALDRIN_TEST_PG_PORT=$port
TALDRIN_TEST_PG_USER=$user
TALDRIN_TEST_PG_PASSWORD=$password
TALDRIN_TEST_PG_WATCHDOG=$(cat "$dir/watchdog")
STATE
  ;;
*)
  echo "usage: $0 start|stop STATE" >&2
  exit 2
  ;;
esac
