#!/usr/bin/env bash
# The program bounds its idle threads' spinning where the user has chosen no wait policy, and a user's
# OMP_WAIT_POLICY or GOMP_SPINCOUNT stands. The setting must be in the environment the running program
# started with (the OpenMP runtime reads it only then): read from /proc while the run waits at the key
# prompt of a missing control file.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"

# started_env LABEL ENV-ARGS...: the variables of the waiting program's environment into LABEL.env.
started_env() {
  local label="$1"; shift
  rm -f keys; mkfifo keys
  env "$@" "$zefrin" nowhere.zfcards > "$label.txt" 2>&1 < keys &
  local pid=$!
  exec 3> keys
  for _ in $(seq 200); do grep -q "Press any key" "$label.txt" && break; sleep 0.05; done
  tr '\0' '\n' < "/proc/$pid/environ" | grep -E '^(OMP_WAIT_POLICY|GOMP_SPINCOUNT)=' > "$label.env"
  echo >&3; exec 3>&-
  wait $pid
  grep -q "Press any key" "$label.txt" || { echo "$label: no prompt"; cat "$label.txt"; status=1; }
}

started_env none -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT
[ "$(cat none.env)" = "GOMP_SPINCOUNT=30000" ] \
  || { echo "no setting of the user: the program's wait policy is not in force"; cat none.env; status=1; }
started_env policy -u GOMP_SPINCOUNT OMP_WAIT_POLICY=active
[ "$(cat policy.env)" = "OMP_WAIT_POLICY=active" ] || { echo "the user's policy did not stand"; cat policy.env; status=1; }
started_env spin -u OMP_WAIT_POLICY GOMP_SPINCOUNT=7
[ "$(cat spin.env)" = "GOMP_SPINCOUNT=7" ] || { echo "the user's spin count did not stand"; cat spin.env; status=1; }
[ $status -eq 0 ] && echo "thread_wait_setting: ok"
exit $status
