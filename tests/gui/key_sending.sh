#!/usr/bin/env bash
# Key sending and window lookup on a private X server: one run shows a box under its own title;
# another run finds that title among the running programs, activates the box, reads it back as
# the active window, and closes it by sending Enter. Then text with capitals, symbols and
# characters the keyboard layout lacks is typed into an input box.
set -u
wagoto=$(realpath "$1")

source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

fail() {
  echo "FAIL: $*"
  for f in target.err sender.err; do
    [ -s "$work/$f" ] && { echo "--- $f:"; cat "$work/$f"; }
  done
  exit 1
}

start_private_display || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
target_pid=
at_exit '[ -n "$target_pid" ] && kill "$target_pid" 2>/dev/null'

cat > "$work/target.wgt" <<'SCRIPT'
タイトル＝「受け手」
「押してください」を表示
「sh -c "echo closed > closed.txt"」を起動して待
タイトル＝「入力先」
答えは、入力（「名前は？」）
「sh -c 'printf "%s" "$1" > typed.txt' sh "」＆答え＆「"」を起動して待
SCRIPT

# The sender has no window of its own; it leaves what it saw in a file.
cat > "$work/sender.wgt" <<'SCRIPT'
一覧は、起動中プログラム一覧
「」を「受け手」へ入力
題は、アクティブウィンドウの名前
「{ENTER}」を入力
「sh -c 'printf "%s|%s" "$1" "$2" > seen.txt' sh "」＆一覧＆「" "」＆題＆「"」を起動して待
SCRIPT

(cd "$work" && exec "$wagoto" target.wgt) > "$work/target.out" 2> "$work/target.err" < /dev/null &
target_pid=$!
timeout 15 xdotool search --sync --onlyvisible --name '受け手' > /dev/null 2>&1 ||
  fail "the target's box did not appear"

(cd "$work" && timeout 30 "$wagoto" sender.wgt) > "$work/sender.out" 2> "$work/sender.err" < /dev/null ||
  fail "the sender ended with status $?"
[ -f "$work/seen.txt" ] || fail "the sender wrote nothing"
seen=$(cat "$work/seen.txt")
[ "$seen" = "受け手|受け手" ] || fail "the sender saw '$seen', expected '受け手|受け手'"

for _ in $(seq 100); do
  [ -f "$work/closed.txt" ] && break
  sleep 0.1
done
[ -f "$work/closed.txt" ] || fail "Enter sent to the box did not close it"

timeout 15 xdotool search --sync --onlyvisible --name '入力先' > /dev/null 2>&1 ||
  fail "the target's input box did not appear"
printf '「Ab+(c)-1#日本ü~」を「入力先」へ入力\n' > "$work/typist.wgt"
(cd "$work" && timeout 30 "$wagoto" typist.wgt) > "$work/sender.out" 2> "$work/sender.err" < /dev/null ||
  fail "the typist ended with status $?"
for _ in $(seq 100); do
  [ -f "$work/typed.txt" ] && break
  sleep 0.1
done
typed=$(cat "$work/typed.txt" 2>/dev/null)
[ "$typed" = "AbC-1#日本ü" ] || fail "the input box received '$typed', expected 'AbC-1#日本ü'"
wait "$target_pid"
target_pid=
echo "PASS"
