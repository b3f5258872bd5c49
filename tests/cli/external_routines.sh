#!/usr/bin/env bash
# Calls into a shared library from a script: 呼び出せ with its argument kinds, and 宣言 of a
# routine as a command whose arguments are written back.
set -u
wagoto=$(realpath "$1")
library=$(dirname "$wagoto")/tests/libwagora_testlib.so
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
cp "$library" ./libtestlib.so

cat > calls.wgt <<'SCRIPT'
*数は、40
量は、2
*数、量をtestlibのAddToで呼び出せ
’ A name that starts with "*" reads as arithmetic; 計算 reads the variable's value itself.
*数を計算
それを表示
*数、量をtestlibのAddToで呼び出せ
それを表示
文字は、「abc」
文字をtestlibのUppercaseで呼び出せ
文字を表示
testlibのAnswerで呼び出せ
それを表示
testlibのないで呼び出せ
ないlibのAnswerで呼び出せ
testlibのAddToを足し込む（*a、b）として宣言
*x は、1
*x、5を足し込む
*xを計算
それを表示
’ A number where the routine expects an address makes the call fail, not the program.
数は、1
数、量をtestlibのAddToで呼び出せ
「続く」を表示
SCRIPT
cat > expected.txt <<'OUT'
42
44
ABC
-123456
DLL関数　ないが見つかりません。
［calls.wgt 14行目 エラー番号602］
DLLファイル　ないlibが見つかりません。
［calls.wgt 15行目 エラー番号601］
6
DLLの呼び出しがうまくできませんでした。
［calls.wgt 23行目 エラー番号604］
続く
OUT
"$wagoto" --headless calls.wgt < /dev/null > actual.txt 2>&1
if diff -u expected.txt actual.txt; then echo "ok   external routines"; else exit 1; fi
