#!/usr/bin/env bash
# Runs one script headless and compares its standard output and exit status with the files beside it:
#   case.out     expected standard output (required)
#   case.in      standard input (optional; empty otherwise)
#   case.args    extra command-line arguments after the script, one per line (optional)
#   case.status  expected exit status (optional; 0 otherwise)
#   case.events  the user actions replayed while the script waits (optional; --events)
set -u
wagoto=$(realpath "$1")
script=$(realpath "$2")
base=${script%.wgt}
expected_status=0
[ -f "$base.status" ] && expected_status=$(tr -d '[:space:]' < "$base.status")
input=/dev/null
[ -f "$base.in" ] && input="$base.in"
args=()
[ -f "$base.args" ] && mapfile -t args < "$base.args"
events=()
[ -f "$base.events" ] && events=(--events "$base.events")
actual=$(mktemp)
# Requests to restart, shut down, log off or stand by are only printed: no test may ever end the
# machine's operation.
export WAGOTO_DRY_SYSTEM=1
# Each script gets a settings store of its own, never the user's.
export XDG_CONFIG_HOME=$(mktemp -d)
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$actual" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"' EXIT
cd "$(dirname "$script")" || exit 1
timeout 20 "$wagoto" --headless "${events[@]}" "$(basename "$script")" "${args[@]}" < "$input" > "$actual" 2>&1
status=$?
ok=1
if ! diff -u "$base.out" "$actual"; then ok=0; fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  ok=0
fi
[ $ok = 1 ]
