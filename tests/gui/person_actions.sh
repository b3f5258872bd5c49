#!/usr/bin/env bash
# A person at real windows: xdotool clicks a button at its place on the screen and types into a
# text box, and the script's event procedures must run for each.
set -u
wagoto=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/lib/common.sh"
make_scratch_folder

start_private_display || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

cat > person.wgt <<'SCRIPT'
ボタン1を作れ
ボタン1の位置は、40,30
ボタン1の大きさは、80,30
テキスト1を作れ
テキスト1の位置は、40,80
テキスト1の大きさは、120,24
待機
手順は　ボタン1をクリック
「押された」を「trace.txt」へ追加保存
終わり
手順は　テキスト1が変化
「変化 ［テキスト1の内容］」を「trace.txt」へ追加保存
終わり
手順は　ウィンドウでシフト＋Aを押す
「窓で ［押したキー］」を「trace.txt」へ追加保存
終わり
SCRIPT
"$wagoto" person.wgt > out 2>&1 < /dev/null &
wagoto_pid=$!
at_exit 'kill "$wagoto_pid" 2>/dev/null; wait "$wagoto_pid" 2>/dev/null'

trace() { [ -f trace.txt ] && iconv -f CP932 -t UTF-8 trace.txt | tr -d '\r'; }
# Waits up to five seconds for the trace to hold `want`.
await() {
  local want=$1
  for _ in $(seq 50); do
    [ "$(trace)" = "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$wagoto_pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "FAIL: no window appeared"; cat out; exit 1; }
sleep 0.5
# The button's centre, in the window's own pixels.
xdotool mousemove --window "$window" 80 45
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
await "押された"
expect "a click on the button runs its procedure" "押された" "$(trace)"

xdotool mousemove --window "$window" 60 92 click 1
sleep 0.3
xdotool type --delay 50 "ab"
await $'押された\n変化 a\n変化 ab'
expect "typing runs the change procedure per character" $'押された\n変化 a\n変化 ab' "$(trace)"

# A chord in the text box reaches the window's procedure of its name before it types.
xdotool key shift+a
await $'押された\n変化 a\n変化 ab\n窓で シフト＋A\n変化 abA'
expect "a chord runs the window's key procedure" $'押された\n変化 a\n変化 ab\n窓で シフト＋A\n変化 abA' \
  "$(trace)"
[ "$failures" = 0 ]
