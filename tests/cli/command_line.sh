#!/usr/bin/env bash
# The command-line contract: script encodings and line ends, missing files, options, asking for a
# script when none is named, and exit statuses.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
failures=0

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT COMMAND...   (stdin comes from $input)
input=/dev/null
check() {
  local name=$1 want_status=$2 want_output=$3
  shift 3
  local output status
  output=$("$@" < "$input" 2>&1)
  status=$?
  if [ "$status" != "$want_status" ] || [ "$output" != "$want_output" ]; then
    echo "FAIL $name: status $status (want $want_status)"
    diff <(printf '%s\n' "$want_output") <(printf '%s\n' "$output")
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# Code page 932 with CR LF: 「日本語」を表示 and a half-width katakana and a backslash.
printf '\x81\x75\x93\xfa\x96\x7b\x8c\xea\x81\x76\x82\xf0\x95\x5c\x8e\xa6\r\n\x81\x75\xb1\x5c\x81\x76\x82\xf0\x95\x5c\x8e\xa6\r\n' > sjis.wgt
check "code page 932, CR LF" 0 $'日本語\nｱ\\' "$wagoto" --headless sjis.wgt

printf '\xef\xbb\xbf「BOM付き」を表示\n' > bom.wgt
check "UTF-8 with BOM" 0 "BOM付き" "$wagoto" --headless bom.wgt

printf '「一」を表示\r\n「二」を表示\n「三」を表示' > mixed.wgt
check "mixed line ends" 0 $'一\n二\n三' "$wagoto" --headless mixed.wgt

check "missing script" 2 "wagoto: cannot read script file: nothing.wgt" "$wagoto" --headless nothing.wgt
mkdir folder.wgt
check "folder as script" 2 "wagoto: cannot read script file: folder.wgt" "$wagoto" --headless folder.wgt
check "unknown option" 2 $'wagoto: unknown option --bogus\nusage: wagoto [--headless] [--] SCRIPT [ARGUMENTS...]' "$wagoto" --bogus mixed.wgt

printf '「ダッシュ」を表示\n' > -dash.wgt
check "script after --" 0 "ダッシュ" "$wagoto" --headless -- -dash.wgt
check "editor form /run" 0 $'一\n二\n三' "$wagoto" --headless /RUN mixed.wgt

printf '「引用」を表示\n' > quoted.wgt
check "quoted path" 0 "引用" "$wagoto" --headless '"quoted.wgt"'

mkdir -p sub
printf '「フォルダ」を表示\n' > sub/in_folder.wgt
check "script in another folder" 0 "フォルダ" "$wagoto" --headless sub/in_folder.wgt

# No script: the name is asked on standard input; the end of input or an empty answer ends quietly.
printf 'mixed.wgt\n' > answer.txt
input=answer.txt
check "asked for a script" 0 $'Wagoraプログラムファイル名を入力してください。\n一\n二\n三' "$wagoto" --headless
input=/dev/null
check "asking cancelled" 0 "Wagoraプログラムファイル名を入力してください。" "$wagoto" --headless

# Without a display the runtime falls back to the headless backend by itself.
check "no display" 0 "一"$'\n'"二"$'\n'"三" env -u DISPLAY -u WAYLAND_DISPLAY "$wagoto" mixed.wgt

printf 'ふが\n「後」を表示\n' > cancel.wgt
printf '2\n' > cancel.in
input=cancel.in
check "cancel exits 1" 1 $'知らない命令です。\n命令が正しいか確認してください。\nふが\n［cancel.wgt 1行目 エラー番号1］' "$wagoto" --headless cancel.wgt
input=/dev/null

[ $failures -eq 0 ]
