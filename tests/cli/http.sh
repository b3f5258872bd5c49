#!/usr/bin/env bash
# Downloads and HTTP requests against the tests' own server on 127.0.0.1: page decoding,
# ダウンロード into files with progress, form posts, and every kind of failure.
set -u
wagoto=$(realpath "$1")
server=$(dirname "$(realpath "$0")")/../fixtures/http_server.py
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
# Nothing may go through a proxy: the only address contacted is the local server.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export no_proxy='*'
server_pid=
at_exit '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null'

python3 "$server" "$work/requests.log" > port.txt &
server_pid=$!
for _ in $(seq 50); do
  [ -s port.txt ] && break
  sleep 0.1
done
port=$(head -n 1 port.txt)
if [ -z "$port" ]; then
  echo "the test server did not start"
  exit 1
fi
# A port where nothing listens: one the server had and gave back.
dead_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
base="http://127.0.0.1:$port"

failed=0
# Runs a script and compares its output; descriptions that come from the network library are
# replaced by "<description>" so that the expectation does not depend on its wording (unless a
# second argument asks for the runtime's own descriptions as they are).
check() {
  local name=$1 keep=${2:-}
  local masking='/^原因が不明なエラーです。$/{n;s/.*/<description>/}'
  [ -n "$keep" ] && masking=''
  timeout 60 "$wagoto" --headless "$name.wgt" < /dev/null 2>&1 | sed "$masking" > "$name.actual"
  if diff -u "$name.expected" "$name.actual"; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    failed=1
  fi
}

# Pages decoded by the character set they name, or by the word given.
cat > pages.wgt <<SCRIPT
ＨＴＴＰでダウンロード（「$base/sjis.html」）を表示
ＨＴＴＰでダウンロード（「$base/euc.html」）を表示
ＨＴＴＰでダウンロード（「$base/euc-mention.html」）を表示
ＨＴＴＰでダウンロード（「$base/jis.html」）を表示
ＨＴＴＰでダウンロード（「$base/utf8.html」）を表示
ＨＴＴＰでダウンロード（「$base/sjis-utf8.html」）を表示
ＨＴＴＰでダウンロード（「$base/utf8.html」、「ｕｔｆ８」）を表示
ＨＴＴＰでダウンロード（「$base/sjis.html」、「謎」）を表示
ＨＴＴＰでダウンロード（「$base/jis.html」、「ｊｉｓ」）を表示
ＨＴＴＰでダウンロード（「$base/short.txt」、「binary」）を表示
ＨＴＴＰでダウンロード（「$base/short.txt」、「バイナリ」）を表示
ＨＴＴＰでダウンロード（「$base/moved」）を表示
ＨＴＴＰでダウンロード（「$base/chunked」）を表示
ＨＴＴＰでダウンロード（「$base/until-close」）を表示
ＨＴＴＰでダウンロード（「$base/empty.txt」）＆「|」を表示
SCRIPT
cat > pages.expected <<'OUT'
<html><body>シフトJISのページ</body></html>
<html><head><META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=EUC-JP"></head><body>日本語のページ</body></html>
<html><body>euc-jp で書いた頁</body></html>
<html><head><meta http-equiv="Content-Type" content="text/html; charset=iso-2022-jp"></head><body>ジスのページ</body></html>
<html><head><meta charset="utf-8"></head><body>ユーティーエフ</body></html>
<meta charset="utf-8">表示
<html><head><meta charset="utf-8"></head><body>ユーティーエフ</body></html>
<html><body>シフトJISのページ</body></html>
<html><head><meta http-equiv="Content-Type" content="text/html; charset=iso-2022-jp"></head><body>ジスのページ</body></html>
97,98,99
97,98,99
abc
ゆっくり届く本文
first second third
|
OUT
check pages

# Form posts: cells joined by "&", sent as Shift-JIS; an address without a path is refused.
cat > post.wgt <<SCRIPT
ＨＴＴＰでダウンロード（「$base/echo.cgi」、「」、「a=1,b=あ、c=3」）を表示
ＨＴＴＰでダウンロード（「127.0.0.1:$port/echo?u=http://x」、「」、「z」）を表示
ＨＴＴＰでダウンロード（「http://127.0.0.1:$port」、「」、「a=1」）＆「|」を表示
ＨＴＴＰでダウンロード（「http://127.0.0.1:$dead_port/x」、「」、「a=1」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/missing.html」、「」、「a=1」）＆「|」を表示
SCRIPT
cat > post.expected <<OUT
POST /echo.cgi a=1&b=あ&c=3
POST /echo?u=http://x z
アドレスの指定が正しくありません。
［post.wgt 3行目 エラー番号90］
|
|
|
OUT
check post

# Fetch failures: each is reported once and gives the empty text.
cat > fetch_failures.wgt <<SCRIPT
ＨＴＴＰでダウンロード（「http://127.0.0.1:$dead_port/x」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/garbage」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/missing.html」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/cut」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/moved-away」）＆「|」を表示
ＨＴＴＰでダウンロード（「file:///etc/hostname」）＆「|」を表示
SCRIPT
cat > fetch_failures.expected <<OUT
http://127.0.0.1:$dead_port/xが見つかりません。
ファイル名に「\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。
［fetch_failures.wgt 1行目 エラー番号204］
|
$base/garbageが見つかりません。
ファイル名に「\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。
［fetch_failures.wgt 2行目 エラー番号204］
|
$base/missing.htmlをダウンロードできませんでした。
［fetch_failures.wgt 3行目 エラー番号703］
|
原因が不明なエラーです。
<description>
［fetch_failures.wgt 4行目 エラー番号999］
|
$base/moved-awayが見つかりません。
ファイル名に「\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。
［fetch_failures.wgt 5行目 エラー番号204］
|
file:///etc/hostnameが見つかりません。
ファイル名に「\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。
［fetch_failures.wgt 6行目 エラー番号204］
|
OUT
check fetch_failures

# ダウンロード into files: exact bytes over a longer file, progress by whole percent for a body
# of known length and none without one; nothing is written when nothing arrived. A file that
# cannot be written ends its transfer at once. The last percent reported outlives each transfer,
# so the next one reports its 0 again only after another percent came between.
python3 - <<'PY'
open("binary.expected.bin", "wb").write(bytes(range(256)) * 40 + b"\x00\xff\x00")
open("binary.bin", "wb").write(b"old content that is longer than nothing" * 1000)
open("kept.txt", "wb").write(b"kept")
PY
cat > download.wgt <<SCRIPT
処理状況は、進み具合
「$base/binary.bin」を「binary.bin」へダウンロード
「HTTP://127.0.0.1:$port/chunked」を「chunked.txt」へダウンロード
「$base/empty.txt」を「kept.txt」へダウンロード
「$base/missing.html」を「kept.txt」にダウンロード
「$base/short.txt」を「ない/フォルダ/short.txt」へダウンロード
「$base/short.txt」を「short.txt」に「x」でダウンロード
「終わり」を表示
手順は　進み具合（率、済み、全体）
率＆「,」＆済み＆「,」＆全体を表示
終わり
SCRIPT
cat > download.expected <<OUT
39,4096,10243
79,8192,10243
100,10243,10243
$base/missing.htmlをダウンロードできませんでした。
［download.wgt 5行目 エラー番号703］
0,0,3
ファイルへ保存できません。
ない/フォルダ/short.txt
No such file or directory
［download.wgt 6行目 エラー番号203］
100,3,3
終わり
OUT
check download
cmp -s binary.bin binary.expected.bin || { echo "FAIL downloaded bytes differ"; failed=1; }
[ "$(iconv -f CP932 -t UTF-8 chunked.txt)" = "ゆっくり届く本文" ] || {
  echo "FAIL chunked body"
  failed=1
}
[ "$(cat kept.txt)" = "kept" ] || { echo "FAIL an empty or failed download replaced a file"; failed=1; }
[ "$(cat short.txt)" = "abc" ] || { echo "FAIL download with で"; failed=1; }
ls -a | grep -q '^\.wagoto-' && { echo "FAIL a temporary file was left"; failed=1; }

# Bodies that break their own header, and the limits of a transfer (set low here through the
# environment, each test with the other limit far away): each is the read failure of its transfer
# with a description that says what happened, and neither the file nor a temporary file is left.
cat > limits.wgt <<SCRIPT
ＨＴＴＰでダウンロード（「$base/huge-length」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/bad-length」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/two-lengths」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/cut」）＆「|」を表示
ＨＴＴＰでダウンロード（「$base/trickle」）＆「|」を表示
「$base/trickle」を「trickle.txt」へダウンロード
「$base/huge-length」を「huge.txt」へダウンロード
SCRIPT
cat > limits.expected <<OUT
原因が不明なエラーです。
the server announced a body length that cannot be
［limits.wgt 1行目 エラー番号999］
|
原因が不明なエラーです。
the server announced a body length that cannot be
［limits.wgt 2行目 エラー番号999］
|
原因が不明なエラーです。
the server announced a body length that cannot be
［limits.wgt 3行目 エラー番号999］
|
原因が不明なエラーです。
the body ended after 100 of the 5000 bytes its length announced
［limits.wgt 4行目 エラー番号999］
|
原因が不明なエラーです。
the transfer was slower than 100 bytes a second for 2 seconds
［limits.wgt 5行目 エラー番号999］
|
原因が不明なエラーです。
the transfer was slower than 100 bytes a second for 2 seconds
［limits.wgt 6行目 エラー番号999］
原因が不明なエラーです。
the server announced a body length that cannot be
［limits.wgt 7行目 エラー番号999］
OUT
cat > endless.wgt <<SCRIPT
「$base/endless」を「endless.txt」へダウンロード
SCRIPT
cat > endless.expected <<OUT
原因が不明なエラーです。
the transfer took longer than 3 seconds
［endless.wgt 1行目 エラー番号999］
OUT
start=$(date +%s)
export WAGOTO_HTTP_LOW_SPEED_TIME=2 WAGOTO_HTTP_TIMEOUT=60
check limits own-descriptions
export WAGOTO_HTTP_LOW_SPEED_TIME=60 WAGOTO_HTTP_TIMEOUT=3
check endless own-descriptions
unset WAGOTO_HTTP_LOW_SPEED_TIME WAGOTO_HTTP_TIMEOUT
[ $(($(date +%s) - start)) -lt 40 ] || { echo "FAIL the limits took too long"; failed=1; }
for f in trickle.txt endless.txt huge.txt; do
  [ -e "$f" ] && { echo "FAIL a failed download left $f"; failed=1; }
done
ls -a | grep -q '^\.wagoto-' && { echo "FAIL a failed download left a temporary file"; failed=1; }

# A large download streams into its file: the process stays small whatever the size.
cat > large.wgt <<SCRIPT
「$base/large/200」を「large.bin」へダウンロード
SCRIPT
timeout 60 /usr/bin/time -f %M -o large.rss "$wagoto" --headless large.wgt < /dev/null
rss=$(tail -n 1 large.rss)
size=$(stat -c %s large.bin 2>/dev/null || echo 0)
if [ "$size" = $((200 << 20)) ] && [ "$rss" -lt 100000 ]; then
  echo "ok   large download ($rss KB resident)"
else
  echo "FAIL large download: $size bytes, $rss KB resident"
  failed=1
fi
rm -f large.bin

# A transfer killed by SIGTERM or SIGINT leaves neither its file nor its temporary file, also
# where temporary files have names; after SIGKILL the next write into the folder removes the
# temporary file of the dead process (and never one of a live process).
cat > killed.wgt <<SCRIPT
「$base/endless」を「killed.bin」へダウンロード
SCRIPT
cat > save.wgt <<'SCRIPT'
「x」を「saved.txt」へ保存
SCRIPT
# Starts the endless download with named temporary files and waits for its temporary file.
start_download() {
  WAGOTO_NAMED_TEMPORARY_FILES=1 timeout -s KILL 60 env --default-signal=INT,TERM \
    "$wagoto" --headless killed.wgt < /dev/null > /dev/null 2>&1 &
  download_pid=$!
  for _ in $(seq 100); do
    ls -a | grep -q '^\.wagoto-.*\.tmp$' && return 0
    sleep 0.1
  done
  return 1
}
for signal in TERM INT KILL; do
  if ! start_download; then
    echo "FAIL no temporary file appeared before SIG$signal"
    failed=1
    kill -KILL "$download_pid" 2>/dev/null
    wait "$download_pid" 2>/dev/null
    continue
  fi
  # The signal goes to wagoto itself, below timeout and env.
  target=$(pgrep -P "$download_pid" -f "$wagoto" || pgrep -P "$(pgrep -P "$download_pid" | head -n 1)")
  kill -"$signal" $target
  wait "$download_pid" 2>/dev/null
  if [ "$signal" = KILL ]; then
    ls -a | grep -q '^\.wagoto-.*\.tmp$' || { echo "FAIL SIGKILL left nothing to clean up"; failed=1; }
    # A temporary file of a live process stays.
    sleep 300 &
    live=$!
    touch ".wagoto-$live-0.tmp"
    timeout 60 "$wagoto" --headless save.wgt < /dev/null
    kill "$live"
    [ -e ".wagoto-$live-0.tmp" ] || { echo "FAIL a live process's temporary file was removed"; failed=1; }
    rm -f ".wagoto-$live-0.tmp"
  fi
  if ls -a | grep -q '^\.wagoto-' || [ -e killed.bin ]; then
    echo "FAIL SIG$signal left:" $(ls -a | grep -E '^\.wagoto-|^killed')
    failed=1
    rm -f .wagoto-* killed.bin
  else
    echo "ok   SIG$signal during a download"
  fi
done

# FTP addresses and uploads belong to the FTP plug-in.
cat > ftp.wgt <<SCRIPT
「ftp://127.0.0.1:$dead_port/a.txt」を「a.txt」へダウンロード
「a.txt」を「ftp://127.0.0.1:$dead_port/」へアップロード
SCRIPT
cat > ftp.expected <<'OUT'
プラグイン「FTP」が見つかりません。
［ftp.wgt 1行目 エラー番号606］
プラグイン「FTP」が見つかりません。
［ftp.wgt 2行目 エラー番号606］
OUT
check ftp

# What went over the wire: the program's name as agent, no cache, and a form post in HTTP/1.0.
grep -q "^GET /sjis.html HTTP/1.1 user-agent=wagoto .*pragma=no-cache cache-control=no-cache" \
  requests.log || { echo "FAIL GET request headers"; failed=1; }
grep -q "^POST /echo.cgi HTTP/1.0 user-agent=wagoto content-type=application/x-www-form-urlencoded accept=- pragma=no-cache" \
  requests.log || { echo "FAIL POST request headers"; failed=1; }
if [ $failed = 0 ]; then echo "ok   requests"; else grep -E "sjis|echo.cgi" requests.log; fi

exit $failed
