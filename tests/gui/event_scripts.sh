#!/usr/bin/env bash
# Every script test of windows and dialogs run again against the wx backend on a private display, exactly as
# tests/run_script_test.sh runs it headless: the same script, events file (case.events), standard
# input (case.in), arguments (case.args), expected output (case.out) and exit status
# (case.status). Real windows must run the same procedures in the same order and give the same
# output. A run driven by an events file answers its boxes from standard input while each box is
# on the screen; a case without events gets an empty events file, which drives nothing but the
# boxes.
set -u
wagoto=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/lib/common.sh"
make_scratch_folder

start_private_display || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export WAGOTO_DRY_SYSTEM=1
: > "$work/none.events"

for script in "$source_dir"/tests/scripts/gui/*.wgt "$source_dir"/tests/scripts/drawing/*.wgt \
  "$source_dir"/tests/scripts/dialogs/*.wgt \
  "$source_dir"/tests/scripts/extended/*.wgt; do
  base=${script%.wgt}
  [ -f "$base.out" ] || continue
  name=$(basename "$base")
  events="$work/none.events"
  [ -f "$base.events" ] && events="$base.events"
  input=/dev/null
  [ -f "$base.in" ] && input="$base.in"
  args=()
  [ -f "$base.args" ] && mapfile -t args < "$base.args"
  want_status=0
  [ -f "$base.status" ] && want_status=$(tr -d '[:space:]' < "$base.status")
  # Each case gets a settings store of its own, as headless.
  export XDG_CONFIG_HOME="$work/config-$name" XDG_DATA_HOME="$work/data-$name"
  mkdir -p "$XDG_CONFIG_HOME"
  got=$(cd "$(dirname "$script")" &&
    timeout 30 "$wagoto" --events "$events" "$name.wgt" "${args[@]}" < "$input" 2>&1)
  status=$?
  expect "$name" "$(cat "$base.out")" "$got"
  if [ "$status" != "$want_status" ]; then
    echo "FAIL $name: exit status $status, expected $want_status"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
