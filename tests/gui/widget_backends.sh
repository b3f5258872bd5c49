#!/usr/bin/env bash
# The widget tests of the unit suite against the wx backend on a private X server: the same
# tables of actions, events and properties that the headless backend passes.
set -u
unit=$(realpath "$1")

source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

start_private_display || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
WAGORA_TEST_WX=1 "$unit" --gtest_filter='Wx/*' --gtest_brief=1 > "$work/out" 2>&1
status=$?
cat "$work/out"
# A skipped run means the wx backend did not start: that is a failure here.
if grep -q 'SKIPPED' "$work/out"; then
  echo "FAIL: the wx backend did not start on the private display"
  exit 1
fi
exit $status
