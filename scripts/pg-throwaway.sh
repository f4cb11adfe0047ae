#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throwaway PostgreSQL cluster for the tests, on a Unix socket in FOLDER and
# no TCP port, run by an ordinary account (nobody when called as root, since
# the server refuses root):
#   pg-throwaway.sh start FOLDER    makes and starts it; prints its URI
#   pg-throwaway.sh stop FOLDER     stops it (the folder stays)
#   pg-throwaway.sh restart FOLDER  starts a stopped one again
# Role "brumo" logs in by trust; role "brumo_pw" only with its password
# ("brumo-test"), to try password files.
set -euo pipefail
action="$1"
folder="$(cd "$2" && pwd)"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg-throwaway: no PostgreSQL server installed (apt install postgresql)" >&2
  exit 3
fi
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$folder"
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$folder")
fi
ctl() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w "$@" >/dev/null
}
case "$action" in
  start)
    chmod 755 "$folder"
    "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U brumo --auth=trust -E UTF8 \
      --locale=C.UTF-8 >"$folder/initdb.log" 2>&1
    printf 'local all brumo_pw scram-sha-256\nlocal all all trust\n' >"$folder/hba"
    "${as_owner[@]}" cp "$folder/hba" "$folder/data/pg_hba.conf"
    ctl -o "-k $folder -c listen_addresses=''" start
    "${as_owner[@]}" "$bin/psql" -q -h "$folder" -U brumo -d postgres \
      -c "CREATE ROLE brumo_pw LOGIN CREATEDB PASSWORD 'brumo-test'" >/dev/null
    encoded="$(python3 -c 'import sys,urllib.parse;print(urllib.parse.quote(sys.argv[1],safe=""))' "$folder")"
    echo "postgresql://brumo@$encoded/postgres"
    ;;
  stop) ctl -m fast stop ;;
  restart) ctl -o "-k $folder -c listen_addresses=''" start ;;
  *) echo "usage: pg-throwaway.sh start|stop|restart FOLDER" >&2; exit 2 ;;
esac
