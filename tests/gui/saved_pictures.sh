#!/usr/bin/env bash
# A drawing saved from a real window is byte for byte the file the same script saves headless, in
# each picture format: both backends draw into the same picture with the same code.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

start_private_display || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

cat > "$work/draw.wgt" <<'SCRIPT'
ウィンドウの中の大きさは、200,150
ウィンドウを表示
ピクチャー1を作れ
ピクチャー1の大きさは、120,80
場所＝ピクチャー1
色＝青
「10,10」から「60,40」で塗りつぶして円
「日本語」を「5,50」へ「赤」で書け
太さ＝3
「0,0」から「119,79」で線
「80,5」へ「緑」で塗れ
ピクチャー1を「a.png」へ保存
ピクチャー1を「a.bmp」へ保存
JPEGプログレッシブ＝1
ピクチャー1を「a.jpg」へ保存
SCRIPT
: > "$work/none.events"
mkdir "$work/headless" "$work/wx"
# Each run saves into the folder of its script.
cp "$work/draw.wgt" "$work/headless/" && cp "$work/draw.wgt" "$work/wx/"
"$wagoto" --headless "$work/headless/draw.wgt" < /dev/null || echo "FAIL: headless run"
timeout 30 "$wagoto" --events "$work/none.events" "$work/wx/draw.wgt" < /dev/null ||
  echo "FAIL: windowed run"
for file in a.png a.bmp a.jpg; do
  if [ -s "$work/headless/$file" ] && cmp -s "$work/headless/$file" "$work/wx/$file"; then
    echo "ok   $file"
  else
    echo "FAIL $file differs"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
