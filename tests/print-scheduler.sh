#!/usr/bin/env bash
# A private CUPS scheduler with two test queues, for the printing tests and
# for trying the programs on a "real" printer without touching the machine's
# own scheduler. It listens only on a socket in its own folder.
#
#   tests/print-scheduler.sh start DIR [DEFAULT]   start it in the background
#   tests/print-scheduler.sh stop DIR              stop it and remove DIR
#   tests/print-scheduler.sh run DIR [DEFAULT]     start it, say "ready SOCKET"
#                                                  on standard output, and
#                                                  stop it and remove DIR on
#                                                  SIGTERM, SIGINT or SIGHUP
#
# DIR is made by the script (it must not exist, or be empty) and keeps the
# whole scheduler: its settings, logs, the socket DIR/run/cups.sock and the
# jobs. The queues are made from the printer descriptions in
# tests/data/printers: QA_Office (A4, A5, US Letter; A4 first) and QB_Letter
# (US Letter, US Legal; US Letter first); each job's document is kept as
# DIR/spool/dNNNNN-001 (a PDF) and its printed copy goes to /dev/null.
# DEFAULT names the default queue (QA_Office unless given).
#
# Use a scheduler with the programs or the tests through
#   export CUPS_SERVER=DIR/run/cups.sock
# (start prints that line). A socket address holds at most 107 bytes, so
# DIR must be a short path.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
ppds=$here/data/printers

usage() {
  echo "usage: $0 start|run DIR [QA_Office|QB_Letter]" >&2
  echo "       $0 stop DIR" >&2
  exit 2
}

[ $# -ge 2 ] || usage
mode=$1
dir=$2
default=${3:-QA_Office}
case "$default" in QA_Office|QB_Letter) ;; *) usage ;; esac

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)

stop() {
  local pid
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  # Only a folder this script made: it holds the scheduler's settings.
  if [ -f "$dir/cupsd.conf" ] && [ -f "$dir/cups-files.conf" ]; then
    rm -rf -- "$dir"
  fi
}

# Shows the logs given, stops the scheduler and ends the script as failed.
fail() {
  cat "$@" >&2 2>/dev/null || true
  stop
  exit 1
}

write_settings() {
  local user group
  user=$(id -un)
  group=$(id -gn)
  # The scheduler refuses to run its jobs as root; as root it runs them as
  # lp, who must then reach the folder.
  if [ "$(id -u)" -eq 0 ]; then
    user=lp
    group=lp
  fi
  mkdir -p "$dir"/{run,spool,spool/tmp,cache,state,log,ppd}
  cat > "$dir/cupsd.conf" <<EOF
Listen $dir/run/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
DirtyCleanInterval 0
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat > "$dir/cups-files.conf" <<EOF
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice Yes
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User $user
Group $group
EOF
  if [ "$(id -u)" -eq 0 ]; then
    chmod 0755 "$dir"
  fi
}

start() {
  if [ -e "$dir" ] && [ -n "$(ls -A "$dir" 2>/dev/null)" ]; then
    echo "$0: $dir is not empty" >&2
    exit 1
  fi
  local socket=$dir/run/cups.sock
  if [ ${#socket} -gt 107 ]; then
    echo "$0: the socket path $socket is too long (at most 107 bytes)" >&2
    exit 1
  fi
  write_settings
  # Run by a test, the scheduler ends with this script, however it ends.
  local bound=()
  if [ "$mode" = run ] && command -v setpriv >/dev/null; then
    bound=(setpriv --pdeathsig TERM --)
  fi
  "${bound[@]}" "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! > "$dir/cupsd.pid"
  # The socket shows once the scheduler listens.
  for _ in $(seq 200); do
    [ -S "$socket" ] && break
    if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
      echo "$0: the scheduler did not start:" >&2
      fail "$dir/log/cupsd.out" "$dir/log/error_log"
    fi
    sleep 0.05
  done
  if [ ! -S "$socket" ]; then
    echo "$0: the scheduler does not listen on $socket" >&2
    fail
  fi
  export CUPS_SERVER=$socket
  unset LPDEST PRINTER
  local log=$dir/log/lpadmin.out
  for queue in QA_Office QB_Letter; do
    "$lpadmin" -p "$queue" -E -v file:///dev/null -P "$ppds/$queue.ppd" -D "$queue" >>"$log" 2>&1 || fail "$log"
  done
  "$lpadmin" -d "$default" >>"$log" 2>&1 || fail "$log"
}

case "$mode" in
  start)
    [ $# -le 3 ] || usage
    start
    echo "export CUPS_SERVER=$dir/run/cups.sock"
    ;;
  stop)
    [ $# -eq 2 ] || usage
    stop
    ;;
  run)
    [ $# -le 3 ] || usage
    trap 'stop; exit 0' TERM INT HUP
    start
    echo "ready $dir/run/cups.sock"
    # Wait until told to stop, or until the scheduler ends by itself.
    wait "$(cat "$dir/cupsd.pid")" || true
    stop
    ;;
  *)
    usage
    ;;
esac
