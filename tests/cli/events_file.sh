#!/usr/bin/env bash
# The events file is read before the script starts: a line that cannot be read stops the run
# with its line number on standard error and exit status 2, and the script never runs.
set -u
wagoto=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/lib/common.sh"
make_scratch_folder

printf '「走った」を表示\nボタン1を作れ\n待機\n' > script.wgt
# name | events file text | what standard error must say
cases=(
  "unknown verb|# comment\n\npush ボタン1\n|line 3: unknown event 'push'"
  "missing object|click\n|line 1: 'click' needs 1 field(s)"
  "wait without a number|click ボタン1\nwait soon\n|line 2: a wait needs milliseconds"
  "bad mouse action|mouse ボタン1 press 1 2 3\n|line 1: a mouse action is down, move or up"
  "select without a number|\t\nselect リスト1 first\n|line 2: an item number is needed"
  "key names are upper case|key テキスト1 A\nkey テキスト1 a\n|line 2: unknown key name 'a'"
  "unknown modifier|key テキスト1 シフト＋エンター\nkey テキスト1 ハイパー＋A\n|line 2: unknown key name 'ハイパー＋A'"
  "modifier without a key|key テキスト1 コントロール＋\n|line 1: unknown key name 'コントロール＋'"
  "key without a key|key テキスト1\n|line 1: 'key' needs 2 field(s)"
  "bad tray click|tray middle\n|line 1: a tray click is left, right or double"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name text want <<< "$entry"
  printf "$text" > bad.events
  output=$("$wagoto" --headless --events bad.events script.wgt 2>err < /dev/null)
  status=$?
  expect "$name: status" 2 "$status"
  expect "$name: nothing ran" "" "$output"
  expect "$name: message" "wagoto: events file bad.events: $want" "$(cat err)"
done

output=$("$wagoto" --headless --events missing.events script.wgt 2>err < /dev/null)
expect "missing file: status" 2 "$?"
expect "missing file: message" "wagoto: events file missing.events: cannot read missing.events" \
  "$(cat err)"

# A good file: blank lines and comments are skipped, the script runs and the events arrive.
printf '# start\n\n   click ボタン1  \n' > good.events
printf 'ボタン1を作れ\n待機\n手順は　ボタン1をクリック\n「押された」を表示\n終わり\n' > good.wgt
expect "good file" "押された" "$("$wagoto" --headless --events good.events good.wgt 2>&1 < /dev/null)"
# A menu item and a task-tray icon that the script did not make are told on standard error, and
# the run goes on with the next line.
printf 'menu ファイルの開く\ntray right\nclick ボタン1\n' > later.events
want=$(printf '%s\n' "wagoto: events file line 1: ファイルの開く: no such menu item, or it cannot be chosen now" \
  "wagoto: events file line 2: right: the task-tray icon is not there" "押された")
expect "menu and tray" "$want" "$("$wagoto" --headless --events later.events good.wgt 2>&1 < /dev/null)"
[ "$failures" = 0 ]
