#!/usr/bin/env bash
# アクティブ on a private X server: one run shows a window under its own title; another run brings
# that window to the front by its title and reads it back as the active window. A title that no
# window has is reported.
set -u
wagoto=$(realpath "$1")

source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

fail() {
  echo "FAIL: $*"
  for f in target.err activator.err; do
    [ -s "$work/$f" ] && { echo "--- $f:"; cat "$work/$f"; }
  done
  exit 1
}

start_private_display || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
target_pid=
at_exit '[ -n "$target_pid" ] && kill "$target_pid" 2>/dev/null'

cat > "$work/target.wgt" <<'SCRIPT'
ウィンドウの名前は、「呼ばれる窓」
ウィンドウを表示
待機
SCRIPT

# The activator ignores its errors, so that no box waits for a person, and keeps the number.
cat > "$work/activator.wgt" <<'SCRIPT'
エラーは、「無視」
「呼ばれる窓」をアクティブ
「［アクティブウィンドウの名前］」を「seen.txt」へ保存
「どこにもない窓」をアクティブ
「［エラー番号］」を「error.txt」へ保存
SCRIPT

(cd "$work" && exec "$wagoto" target.wgt) > "$work/target.out" 2> "$work/target.err" < /dev/null &
target_pid=$!
timeout 15 xdotool search --sync --onlyvisible --name '呼ばれる窓' > /dev/null 2>&1 ||
  fail "the target's window did not appear"

(cd "$work" && timeout 30 "$wagoto" activator.wgt) > "$work/activator.out" \
  2> "$work/activator.err" < /dev/null || fail "the activator ended with status $?"
seen=$(iconv -f CP932 -t UTF-8 "$work/seen.txt" 2>/dev/null)
[ "$seen" = "呼ばれる窓" ] || fail "the active window was '$seen', expected '呼ばれる窓'"
[ "$(cat "$work/error.txt" 2>/dev/null)" = 999 ] || fail "an unknown title was not reported"
echo "PASS"
