#!/bin/sh
# A run that crashes on purpose (tests/app/crash_report/Main.lua) exits non-zero and leaves
# the same report on standard error and in the data folder's crash-report.txt: the cause,
# the native stack down to the crashing function (on the frame loop's stack for the signal,
# on a worker thread's for the exception), and the Lua traceback.
# Usage: crash_report.sh ORN KIND   (KIND: signal or exception)
orn=$1 kind=$2
case $kind in
  signal) cause="signal 11 (Segmentation fault)" ;;
  exception) cause="uncaught exception: deliberate exception" ;;
  *) echo "crash_report.sh: KIND is signal or exception" >&2; exit 2 ;;
esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$(dirname "$0")/crash_report/Main.lua" "$dir/"
CRASH_KIND=$kind ORN_TEST_CRASH=1 "$orn" run "$dir" --frames 10 >/dev/null 2>"$dir/stderr"
code=$?
fail() { echo "crash report ($kind): FAILED $1"; cat "$dir/stderr"; exit 1; }
[ "$code" -ne 0 ] || fail "the run exited 0"
[ -f "$dir/crash-report.txt" ] || fail "no crash-report.txt"
for where in "$dir/stderr" "$dir/crash-report.txt"; do
  grep -q "orn: crashed: .*$cause" "$where" || fail "no cause '$cause' in $where"
  grep -q "orn::app::.*testCrash(lua_State\*)" "$where" || fail "no native frame of the crashing function in $where"
  [ "$kind" = exception ] || grep -q "in orn::engine::Engine::run" "$where" || fail "no native frame of the frame loop in $where"
  grep -q "Lua stack traceback:" "$where" || fail "no Lua traceback in $where"
  grep -q "Main.lua:6: in function .crashNow." "$where" || fail "no Lua frame of crashNow in $where"
done
grep -q "crash report written to $dir/crash-report.txt" "$dir/stderr" || fail "the file is not named"
echo "crash report ($kind): exit $code, both stacks on standard error and in the file"
