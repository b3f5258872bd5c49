# Set-up shared by the command-line and GUI test scripts, which source it: a scratch folder of the
# test's own that goes when the test ends, and a private X server for the tests that show windows.
#
# A test adds what must happen when it ends with at_exit; the steps run last added first, so a
# process started late is stopped before the server it talks to, and the folder goes last.

wagora_exit_steps=()
at_exit() {
  wagora_exit_steps+=("$1")
}
wagora_run_exit_steps() {
  local i
  for ((i = ${#wagora_exit_steps[@]} - 1; i >= 0; i--)); do
    eval "${wagora_exit_steps[i]}"
  done
}
trap wagora_run_exit_steps EXIT

# Makes $work, a fresh folder removed at the end, the current folder. The runs keep their per-user
# settings inside it, never in the user's own.
make_scratch_folder() {
  work=$(mktemp -d)
  at_exit 'rm -rf "$work"'
  export XDG_CONFIG_HOME="$work/config"
  cd "$work" || exit 1
}

# Starts a private X server inside $work, points DISPLAY at it and stops it at the end. Xvfb picks
# a free display number itself and writes it once it accepts clients. Fails when the server does
# not start; its messages are then in $work/xvfb.log.
start_private_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  at_exit 'kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null'
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(tr -d '[:space:]' < "$work/display")"
  # No desktop session here: keep GTK from looking for dconf and the accessibility bus.
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
}

# Compares one result with what it should be, prints ok or FAIL with the difference, and counts
# the failures in $failures for the test's last line: [ "$failures" = 0 ].
failures=0
expect() {
  local name=$1 want=$2 got=$3
  if [ "$want" != "$got" ]; then
    echo "FAIL $name"
    diff <(printf '%s\n' "$want") <(printf '%s\n' "$got")
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
