#!/usr/bin/env bash
# The script tests of windows driven by an events file, run again against the wx backend on a
# private display: real windows must run the same procedures in the same order as the headless
# backend. A real message box would wait for a person, so each message the script shows is
# appended to a file instead, and that file must read as the expected output.
set -u
wagoto=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/lib/common.sh"
make_scratch_folder

start_private_display || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

for events in "$source_dir"/tests/scripts/gui/*.events; do
  base=${events%.events}
  name=$(basename "$base")
  sed 's/」を表示$/」を「trace.txt」へ追加保存/' "$base.wgt" > "$work/$name.wgt"
  rm -f "$work/trace.txt"
  (cd "$work" && timeout 30 "$wagoto" --events "$events" "$name.wgt") > "$work/err" 2>&1 < /dev/null
  status=$?
  got=$( [ -f "$work/trace.txt" ] && iconv -f CP932 -t UTF-8 "$work/trace.txt" | tr -d '\r')
  # Lines the headless run writes to standard error about the events file are not messages.
  want=$(grep -v '^wagoto: ' "$base.out")
  expect "$name (status $status)" "$want" "$got"
  [ "$status" = 0 ] || { echo "exit status $status"; cat "$work/err"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ]
