#!/usr/bin/env bash
# A script's message box on a private X server: it must appear as a window of wagoto, carry
# the runtime's caption, close on Return and let the run end with status 0.
set -u
wagoto=$(realpath "$1")
expected_title=Wagora

source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

fail() {
  echo "FAIL: $*"
  for f in out err; do
    [ -s "$work/$f" ] && { echo "--- wagoto std$f:"; cat "$work/$f"; }
  done
  exit 1
}

start_private_display || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
wagoto_pid=
at_exit '[ -n "$wagoto_pid" ] && kill "$wagoto_pid" 2>/dev/null'

printf '「こんにちは」を表示\n' > "$work/hello.wgt"
(cd "$work" && exec "$wagoto" hello.wgt) > "$work/out" 2> "$work/err" < /dev/null &
wagoto_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$wagoto_pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no message box window appeared"

title=$(xdotool getwindowname "$window")
[ "$title" = "$expected_title" ] || fail "message box title is '$title', expected '$expected_title'"

# A box shown by wx goes nowhere near standard output; text there means the run fell back
# to the headless boxes.
grep -q 'こんにちは' "$work/out" && fail "the box was written to standard output"

xdotool windowfocus --sync "$window" || fail "could not focus the message box"
xdotool key Return

# Bash reaps its finished children as they end, so kill -0 fails once wagoto has exited;
# wait still reports the status it recorded.
for _ in $(seq 100); do
  kill -0 "$wagoto_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$wagoto_pid" 2>/dev/null && fail "wagoto still runs 10 seconds after Return was pressed on the box"
wait "$wagoto_pid"
status=$?
wagoto_pid=
[ "$status" = 0 ] || fail "wagoto ended with status $status after the box was closed"
echo "PASS"
