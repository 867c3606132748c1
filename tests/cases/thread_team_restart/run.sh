#!/usr/bin/env bash
# The thread team as a user's run has it: no OpenMP variable set (the test driver's passive wait policy is
# taken away for these runs), so the program fits its team to the free processors, says so in the summary
# and gives the mean team at the end. A seiche on 4 threads run straight through, and the same run stopped
# at its hot start and restarted in place (same folder, same solution files). The fitting switched off by
# its environment variable keeps the team asked for.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
make="$here/../restart_seiche/make_inputs.py"

# user_run LABEL [VAR=VALUE...]: the control file of the current folder, as a user runs it.
user_run() {
  local label="$1"; shift
  env -u OMP_WAIT_POLICY -u OMP_DYNAMIC -u OMP_NUM_THREADS -u OMP_PROC_BIND -u "$fitting" "$@" \
    "$zefrin" seiche.zfcards > "console_$label.txt" 2>&1 <&- && return 0
  echo "$label: the run failed"; tail -n 20 "console_$label.txt"; status=1; return 1
}
fitting=ZEFRIN_THREAD_FITTING

case_inputs "$work/full" 4 full 0.05
user_run full || case_end
case_inputs "$work/split" 4 first 0.05
user_run first || case_end
# The continuation reads Hot_Start.h5 and writes on into the solution files of the first part.
/usr/bin/python3 "$make" 4 rest 0.05 || exit 1
user_run rest || case_end
case_inputs "$work/asked" 4 full 0.05
user_run asked "$fitting=off" || case_end

cd "$work"
for f in full/console_full.txt split/console_first.txt split/console_rest.txt; do
  case_lines "$f" "    Thread Team:                fitted to the free processors, at most once a second"
  grep -qE '^  - Mean thread team: [ 0-9]{2}[0-9]\.[0-9]{2} of [0-9]+$' "$f" ||
    { echo "$f: no mean team line"; tail -n 12 "$f"; status=1; }
  # A change of the team, when the machine is busy, is one line naming the team and the load.
  if grep -v -qE '^Thread team: [0-9]+ of [0-9]+ threads \(other work holds +[0-9.]+ of [0-9]+ processors\)$' \
      <(grep '^Thread team' "$f"); then
    echo "$f: a malformed team line"; grep '^Thread team' "$f"; status=1
  fi
done
asked=$(grep -c '^Thread team' asked/console_asked.txt)
case_lines asked/console_asked.txt "    Thread Team:                as asked (ZEFRIN_THREAD_FITTING is off)"
n=$(grep -oE '^  - Mean thread team: +[0-9.]+ of [0-9]+$' asked/console_asked.txt | awk '{print $5 "=" $7}')
[ "$asked" = 0 ] && [ -n "$n" ] && [ "${n%=*}" = "${n#*=}.00" ] ||
  { echo "asked: the team changed ($asked lines) or is not the one asked for ($n)"; status=1; }
/usr/bin/python3 "$here/check.py" || status=1
case_end
