#!/usr/bin/env bash
# Packaged programs end to end: wgtpack builds a copy of wagoto carrying a script and attachments;
# the copy runs the script as RunMode 3, passes its arguments on, extracts its attachments for the
# run and removes them afterwards, and a damaged copy reports and runs nothing.
set -u
wagoto=$(realpath "$1")
wgtpack="$(dirname "$wagoto")/wgtpack"
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
export WAGOTO_HEADLESS=1
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
at_exit 'exec 3>&- 2>/dev/null'
failures=0

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT COMMAND...
check() {
  local name=$1 want_status=$2 want_output=$3
  shift 3
  local output status
  output=$("$@" < /dev/null 2>&1)
  status=$?
  if [ "$status" != "$want_status" ] || [ "$output" != "$want_output" ]; then
    fail "$name: status $status (want $want_status)"
    diff <(printf '%s\n' "$want_output") <(printf '%s\n' "$output")
  else
    echo "ok   $name"
  fi
}

[ -x "$wgtpack" ] || { echo "FAIL wgtpack not built beside $wagoto"; exit 1; }

# A script in code page 932 with a half-width katakana: the copy shows what the runtime shows.
printf '\x81\x75\x93\xfa\x96\x7b\x8c\xea\xb1\x81\x76\x82\xf0\x95\x5c\x8e\xa6\r\n\x81\x75\x93\xf1\x81\x76\x82\xf0\x95\x5c\x8e\xa6\r\n' > hello.wgt
check "pack" 0 "" "$wgtpack" hello.wgt hello
[ -x hello ] || fail "packaged program is not executable"
check "packaged program runs its script" 0 $'日本語ｱ\n二' ./hello
check "upper-case name, any extension" 0 $'日本語ｱ\n二' sh -c 'cp hello Hello.bin && ./Hello.bin'
cp hello wagoto.bin
check "named wagoto it is the runtime again" 0 $'日本語ｱ\n二' ./wagoto.bin --headless hello.wgt

# Options belong to the script: a packaged program takes none of ours.
check "options are the script's" 0 $'日本語ｱ\n二' ./hello --headless --bogus -- x

# Arguments reach the script as its command line, joined as the runtime joins them.
printf 'コマンドラインを表示\n' > args.wgt
"$wgtpack" args.wgt args
runtime_args=$("$wagoto" --headless args.wgt one "two three" 2>&1)
if [ "$runtime_args" = 'one "two three"' ]; then
  check "arguments reach the script" 0 'one "two three"' ./args one "two three"
  check "no arguments" 0 '' ./args
else
  echo "skip arguments: the runtime does not show コマンドライン yet ($runtime_args)"
fi

# RunMode 3: an error message carries no location line. A run that showed an error box ends
# with status 3, packaged or not.
printf 'ふが\n「後」を表示\n' > error.wgt
"$wgtpack" error.wgt error
check "error without location" 3 $'知らない命令です。\n命令が正しいか確認してください。\nふが\n後' ./error

# Characters outside code page 932 are stored as "?", with a warning.
printf '「한」を表示\n' > korean.wgt
check "warning for lost characters" 0 \
  'wgtpack: warning: 1 character(s) are not in code page 932 (or cannot be stored) and were written as "?"' \
  "$wgtpack" korean.wgt korean
check "lost character shown as ?" 0 '?' ./korean

# Attachments: extracted into $TMPDIR (the folder part of the name dropped) while the script
# runs, removed afterwards. The error box of the script waits on a pipe, so the files can be
# looked at mid-run.
printf 'attached data\n' > note.txt
mkdir -p lib && printf 'ELF?' > lib/plugin.so
printf '「開始」を表示\nふが\n「終了」を表示\n' > attach.wgt
"$wgtpack" attach.wgt dist_app note.txt lib/plugin.so || fail "pack with attachments"
mkdir -p dist && mv dist_app dist/app
mkfifo answers
./dist/app < answers > attach.out 2>&1 &
pid=$!
exec 3> answers
for _ in $(seq 100); do
  grep -q 'ふが' attach.out 2>/dev/null && break
  sleep 0.1
done
if [ "$(cat "$TMPDIR/note.txt" 2>/dev/null)" = "attached data" ]; then
  echo "ok   attachment extracted into TMPDIR"
else
  fail "attachment not in TMPDIR while running: $(ls -A "$TMPDIR")"
fi
[ "$(cat dist/plugin.so 2>/dev/null)" = "ELF?" ] && echo "ok   library beside the program" ||
  fail "library not beside the program: $(ls -A dist)"
echo 1 >&3
exec 3>&-
wait "$pid"
status=$?
[ "$status" = 3 ] || fail "attachment run status $status"
[ "$(cat attach.out)" = $'開始\n知らない命令です。\n命令が正しいか確認してください。\nふが\n終了' ] ||
  fail "attachment run output: $(cat attach.out)"
[ -z "$(ls -A "$TMPDIR")" ] && [ "$(ls -A dist)" = app ] && echo "ok   attachments removed" ||
  fail "left after the run: $(ls -A "$TMPDIR" dist)"

# A library already beside the program is the user's: neither replaced nor removed.
printf 'mine' > dist/plugin.so
check "run with an existing library" 3 $'開始\n知らない命令です。\n命令が正しいか確認してください。\nふが\n終了' ./dist/app
[ "$(cat dist/plugin.so)" = mine ] && echo "ok   existing library kept" || fail "existing library touched"

# Damaged programs report, run nothing, extract nothing and fail.
malformed() {
  printf '実行ファイルサイズの取得に失敗しました。\n\n添付されたファイルを展開できません。\n%s' "$1"
}
head -c -3 dist/app > cut && chmod +x cut
check "cut-off attachment" 2 "$(malformed "$work/cut")" ./cut
cp "$wagoto" bare
check "no packaged data" 2 "$(malformed "$work/bare")" ./bare
{ cat "$wagoto"; printf 'INFO:ZZ'; } > baddigits && chmod +x baddigits
check "damaged script digits" 2 "$(malformed "$work/baddigits")" ./baddigits
[ -z "$(ls -A "$TMPDIR")" ] && echo "ok   nothing extracted from damaged programs" ||
  fail "extracted from a damaged program: $(ls -A "$TMPDIR")"

# The tool refuses what it cannot write soundly and never leaves a partial output.
check "output named wagoto" 2 $'wgtpack: the packaged program must not be named wagoto: sub/wagoto\nusage: wgtpack [--runtime PATH] SCRIPT.wgt OUTPUT [ATTACHMENT...]\n       wgtpack --wgx SCRIPT.wgt OUTPUT.wgx' \
  "$wgtpack" hello.wgt sub/wagoto
check "missing attachment" 1 "wgtpack: cannot read attachment: nothing.txt" "$wgtpack" hello.wgt out nothing.txt
check "attachment name with a comma" 1 \
  "wgtpack: attachment name cannot be stored (not code page 932, a comma, or no file name): a,b.txt" \
  sh -c "touch a,b.txt && '$wgtpack' hello.wgt out a,b.txt"
check "same name twice" 1 "wgtpack: two attachments have the same name: lib/note.txt" \
  sh -c "cp note.txt lib/ && '$wgtpack' hello.wgt out note.txt lib/note.txt"
check "runtime that is not ELF" 1 "wgtpack: not a runtime executable (no ELF image): note.txt" \
  "$wgtpack" --runtime note.txt hello.wgt out
check "missing script" 1 "wgtpack: cannot read script file: nothing.wgt" "$wgtpack" nothing.wgt out
[ ! -e out ] && [ -z "$(ls -A | grep '^\.wgtpack-')" ] && echo "ok   no partial output" ||
  fail "partial output left: $(ls -A)"

# Repacking from a packaged program copies only its image.
check "repack from a packaged runtime" 0 "" "$wgtpack" --runtime hello error.wgt again
check "repacked program" 3 $'知らない命令です。\n命令が正しいか確認してください。\nふが\n後' ./again

# .wgx files: scrambled, never the plain text.
check "write .wgx" 0 "" "$wgtpack" --wgx hello.wgt hello.wgx
size=$(stat -c %s hello.wgx)
[ $((size % 4)) = 1 ] && echo "ok   .wgx length" || fail ".wgx length $size"
grep -q "$(printf '\x93\xfa\x96\x7b')" hello.wgx && fail ".wgx holds the plain text" ||
  echo "ok   .wgx scrambled"

[ $failures -eq 0 ]
