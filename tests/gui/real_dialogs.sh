#!/usr/bin/env bash
# The real dialogs answer the script: xdotool types a path into GTK's file chooser and presses
# Enter, presses Escape on a second one (cancel), chooses several files in a third, fills in the find-and-replace dialog of a text
# box and presses its replace-all button, and cancels the font dialog.
set -u
wagoto=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/lib/common.sh"
make_scratch_folder

start_private_display || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

trace() { [ -f trace.txt ] && iconv -f CP932 -t UTF-8 trace.txt | tr -d '\r'; }
# Waits up to ten seconds for the trace to hold `want`.
await() {
  local want=$1
  for _ in $(seq 100); do
    [ "$(trace)" = "$want" ] && return 0
    sleep 0.1
  done
  return 1
}
# The first visible window of the run titled `title`, waiting for it to appear.
window_titled() {
  timeout 15 xdotool search --all --sync --onlyvisible --pid "$wagoto_pid" --name "^$1$" 2>/dev/null |
    head -n 1
}
# Waits for the run to end; after ten seconds it fails and stops the run.
await_end() {
  for _ in $(seq 100); do
    kill -0 "$wagoto_pid" 2>/dev/null || { wait "$wagoto_pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  echo "FAIL: $1"
  failures=$((failures + 1))
  kill "$wagoto_pid" 2>/dev/null
  wait "$wagoto_pid" 2>/dev/null
  return 1
}

touch a.txt b.txt
cat > files.wgt <<'SCRIPT'
選択ウィンドウのフィルタは、「テキスト|*.txt|すべて|*.*」
開くファイルを選択
「［選択ウィンドウのファイル名］ ［選択ウィンドウのキャンセル］」を「trace.txt」へ追加保存
開くファイルを選択
「［選択ウィンドウのファイル名］ ［選択ウィンドウのキャンセル］」を「trace.txt」へ追加保存
SCRIPT
"$wagoto" files.wgt > out 2>&1 < /dev/null &
wagoto_pid=$!
at_exit 'kill "$wagoto_pid" 2>/dev/null; wait "$wagoto_pid" 2>/dev/null'

dialog=$(window_titled 'ファイルを開く')
[ -n "$dialog" ] || { echo "FAIL: no file dialog appeared"; cat out; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$dialog"
# Control+L opens GTK's location field, where a path can be typed.
xdotool key ctrl+l
sleep 0.3
xdotool type --delay 30 "$work/b.txt"
sleep 0.3
xdotool key Return
await "$work/b.txt 0"
expect "a path typed into the file dialog is the chosen file" "$work/b.txt 0" "$(trace)"

sleep 0.5
dialog=$(window_titled 'ファイルを開く')
[ -n "$dialog" ] || { echo "FAIL: no second file dialog appeared"; cat out; exit 1; }
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key Escape
await "$work/b.txt 0"$'\n'" 1"
expect "Escape cancels the file dialog" "$work/b.txt 0"$'\n'" 1" "$(trace)"
await_end "the run goes on after its last dialog"
rm -f trace.txt

# Several files chosen at once: a click on the first row of the list, a click with Control held on
# the second, Enter. The filter lists the text files only (and the folders).
touch c.log
cat > multiple.wgt <<'SCRIPT'
選択ウィンドウのフィルタは、「テキスト|*.txt」
選択ウィンドウのファイルの詳細設定は、複数選択
開くファイルを選択
「［選択ウィンドウのファイル名］」を「trace.txt」へ追加保存
SCRIPT
"$wagoto" multiple.wgt > out 2>&1 < /dev/null &
wagoto_pid=$!
dialog=$(window_titled 'ファイルを開く')
[ -n "$dialog" ] || { echo "FAIL: no file dialog appeared for several files"; cat out; exit 1; }
sleep 2
xdotool mousemove --window "$dialog" 300 83 click 1
sleep 0.5
xdotool mousemove --window "$dialog" 300 106 keydown ctrl click 1 keyup ctrl
sleep 0.5
xdotool key Return
await "$work/a.txt,$work/b.txt"
expect "several files chosen are joined by commas" "$work/a.txt,$work/b.txt" "$(trace)"
await_end "the run goes on after the dialog for several files"
rm -f trace.txt

cat > replace.wgt <<'SCRIPT'
テキスト1を作れ
テキスト1の内容は、「abc ABC xyz」
「abc」を「ふふ」に「テキスト1」から置き換え
「［テキスト1の内容］」を「trace.txt」へ追加保存
SCRIPT
"$wagoto" replace.wgt > out 2>&1 < /dev/null &
wagoto_pid=$!

dialog=$(window_titled '置換')
[ -n "$dialog" ] || { echo "FAIL: no replace dialog appeared"; cat out; exit 1; }
# Without a window manager the dialog is mapped first and placed over its owner afterwards: the
# clicks wait until it stays where it is.
last=
for _ in $(seq 50); do
  sleep 0.2
  now=$(xdotool getwindowgeometry "$dialog" | head -n 2)
  [ "$now" = "$last" ] && break
  last=$now
done
sleep 0.5
# The find field is given the focus by a click, as a person would; the replacement field is the
# next one in the tab order.
xdotool mousemove --window "$dialog" 150 23 click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 'abc'
xdotool key Tab
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 'XY'
sleep 0.3
# Replace all is the last button of the column at the dialog's right edge, Cancel the second.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click_at() {
  xdotool mousemove --window "$dialog" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
click_at $((WIDTH - 62)) $((HEIGHT - 26))
click_at $((WIDTH - 72)) 64
await "XY XY xyz"
expect "replace all in the real dialog changes the text box" "XY XY xyz" "$(trace)"
await_end "the run goes on after the replace dialog was closed"
rm -f trace.txt

# GTK's font chooser opens even for a font that is not installed, and Escape cancels it.
cat > font.wgt <<'SCRIPT'
選択ウィンドウのフォント名は、「入っていないフォント」
フォントを選択
「［選択ウィンドウのフォント名］ ［選択ウィンドウのキャンセル］」を「trace.txt」へ追加保存
SCRIPT
"$wagoto" font.wgt > out 2>&1 < /dev/null &
wagoto_pid=$!
dialog=$(window_titled 'フォント')
[ -n "$dialog" ] || { echo "FAIL: no font dialog appeared"; cat out; exit 1; }
sleep 1
xdotool windowfocus --sync "$dialog"
xdotool key Escape
await "入っていないフォント 1"
expect "the font dialog opens for a missing font and cancels" "入っていないフォント 1" "$(trace)"
await_end "the run goes on after the font dialog"
[ "$failures" = 0 ]
