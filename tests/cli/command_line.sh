#!/usr/bin/env bash
# The command-line contract: script encodings and line ends, missing and unreadable files, options,
# --help and --version, executable scripts, asking for a script when none is named, and exit
# statuses.
set -u
wagoto=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
source "$source_dir/tests/lib/common.sh"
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

# A script that cannot be read is an error of the command line, never an empty run.
check "missing script" 2 "wagoto: cannot read script file: nothing.wgt: No such file or directory" \
  "$wagoto" --headless nothing.wgt
mkdir folder.wgt
check "folder as script" 2 "wagoto: cannot read script file: folder.wgt: Is a directory" \
  "$wagoto" --headless folder.wgt
# Permission bits do not stop root, so as root the unreadable script is read by the user nobody.
printf '「読めた」を表示\n' > secret.wgt
chmod 000 secret.wgt
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work"
  command -v setpriv > /dev/null && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
if [ "$(id -u)" != 0 ] || { [ ${#as_user[@]} -gt 0 ] && "${as_user[@]}" test -x "$wagoto"; }; then
  check "unreadable script" 2 "wagoto: cannot read script file: secret.wgt: Permission denied" \
    env XDG_CONFIG_HOME="$work/nobody" "${as_user[@]}" "$wagoto" --headless secret.wgt
else
  echo "skip unreadable script: running as root, and no other user can run $wagoto"
fi
check "unknown option" 2 $'wagoto: unknown option --bogus\nusage: wagoto [--headless] [--events FILE] [--] SCRIPT [ARGUMENTS...]' "$wagoto" --bogus mixed.wgt

# --help and --version answer on standard output and run nothing; the version is the build's, and
# the language's own version function gives the same.
help=$("$wagoto" --help mixed.wgt 2>&1)
status=$?
if [ $status = 0 ] && [ "$(printf '%s\n' "$help" | head -1)" = "usage: wagoto [--headless] [--events FILE] [--] SCRIPT [ARGUMENTS...]" ] &&
  printf '%s\n' "$help" | grep -q -- '--version' && printf '%s\n' "$help" | grep -q '^3 the script ended after'; then
  echo "ok   --help"
else
  echo "FAIL --help: status $status"
  printf '%s\n' "$help"
  failures=$((failures + 1))
fi
project_version=$(sed -n 's/^project(Wagora VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
check "--version" 0 "wagoto $project_version" "$wagoto" --headless --version
printf 'Wgtのバージョンを表示\n' > version.wgt
check "the version function agrees" 0 "$project_version" "$wagoto" --headless version.wgt

# A first line "#!" is skipped and the lines keep their numbers; the script runs as a program.
printf '#!/usr/bin/env wagoto\n「実行できる」を表示\nふが\n' > executable.wgt
chmod +x executable.wgt
check "interpreter line" 3 $'実行できる\n知らない命令です。\n命令が正しいか確認してください。\nふが\n［executable.wgt 3行目 エラー番号1］' \
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$(dirname "$wagoto"):$PATH" ./executable.wgt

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

# A run that showed an error box and went on to its end says so with status 3; errors handled by
# the script itself show no box and leave the status 0.
printf 'ふが\n「後」を表示\n' > shown.wgt
check "error box shown" 3 $'知らない命令です。\n命令が正しいか確認してください。\nふが\n［shown.wgt 1行目 エラー番号1］\n後' "$wagoto" --headless shown.wgt
printf 'エラーは、無視\nふが\n「後」を表示\n' > ignored.wgt
check "error ignored" 0 "後" "$wagoto" --headless ignored.wgt
printf 'エラーは、処理\nふが\n「後」を表示\n手順は　処理\n「処理した」を表示\n終わり\n' > handled.wgt
check "error handled by a procedure" 0 $'処理した\n後' "$wagoto" --headless handled.wgt

[ $failures -eq 0 ]
