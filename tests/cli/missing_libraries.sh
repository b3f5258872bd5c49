#!/usr/bin/env bash
# libcurl, libarchive, GIO, MeCab, ICU, SQLite, PCRE2 and libffi are loaded only when a script
# first needs them. A script starts without them, and on a machine that lacks them each feature
# fails the way it fails anyway: HTTP cannot reach the address, archives are a form it cannot
# handle, opening a document reports why, the trash leaves the file where it is, readings are not
# available, the user folders are the ones below the home folder, texts are not dates and keep
# their width and kana (only ASCII letters change case), the locale's currency and percent texts
# are empty, the registry can be neither read nor written (though a database of an earlier run is
# there), patterns do not compile and external routines cannot be called.
set -u
wagoto=$(realpath "$1")
shim=${WAGORA_REFUSE_DLOPEN:?the build passes the dlopen shim in WAGORA_REFUSE_DLOPEN}
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
export HOME="$work/home" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export no_proxy='*'
lazy=(libcurl libarchive libgio libmecab libicu libsqlite3 libpcre2 libffi)
failed=0

# Linked, they would be loaded and initialised at every start.
linked=$(ldd "$wagoto")
for library in "${lazy[@]}"; do
  if grep -q "$library" <<< "$linked"; then
    echo "FAIL $library is linked"
    failed=1
  fi
done

# The sonames the program asks for, found in it: they change with the library versions.
sonames=$(grep -aoE 'lib(curl|archive|gio-2\.0|mecab|icui18n|sqlite3|pcre2-16|ffi)\.so\.[0-9]+' \
  "$wagoto" | sort -u | paste -sd:)
if [ "$(tr ':' '\n' <<< "$sonames" | wc -l)" != 8 ]; then
  echo "FAIL the eight sonames are not all in the program: $sonames"
  failed=1
fi

printf 'a' > kept.txt
printf 'a' > source.txt
python3 -c 'import zipfile; z = zipfile.ZipFile("in.zip", "w"); z.writestr("in.txt", "x"); z.close()'
cp "$(dirname "$wagoto")/tests/libwagora_testlib.so" ./libtestlib.so
# A registry database written by an earlier run with SQLite.
printf '%s\n' '「a」をレジストリの「HKEY_CURRENT_USER\Software\Test\V」に設定' > earlier.wgt
"$wagoto" --headless earlier.wgt < /dev/null
if [ ! -f "$XDG_CONFIG_HOME/wagoto/registry.sqlite3" ]; then
  echo "FAIL the earlier run wrote no registry database"
  failed=1
fi
cat > missing.wgt <<SCRIPT
ＨＴＴＰでダウンロード（「http://127.0.0.1:1/x」）＆「|」を表示
「$work/source.txt」を「$work/out.zip」へ圧縮
「$work/in.zip」を「$work/out」へ解凍
「$work/kept.txt」を開け
「https://127.0.0.1:1/」を開け
「$work/kept.txt」を削除
デスクトップフォルダを表示
マイドキュメントを表示
プログラムフォルダを表示
スタートアップフォルダを表示
ふりがな（「漢字」）＆「|」を表示
Ａ＝「漢字」＆改行＆「かな」
Ａを漢字順に並び替え
「［」＆日付形式（「2005/04/11」）＆「］」を表示
書式（「2005/04/11」,「ggge年」）を表示
全角（「abc」）＆ひらがな（「カナ」）＆大文字（「abcä」）を表示
「［」＆通貨形式（1234.5）＆「］」＆書式（1234.5,「Currency」）を表示
設定（レジストリの「HKEY_CURRENT_USER\Software\Test\V」,「なし」）を表示
「b」をレジストリの「HKEY_CURRENT_USER\Software\Test\V」に設定
「[0-9]+」を「a1b22」からパターン検索
「(a)」を「a」からパターンサブマッチ
testlibのAnswerで呼び出せ
「終わり」を表示
SCRIPT
cat > missing.expected <<OUT
http://127.0.0.1:1/xが見つかりません。
ファイル名に「\\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。
［missing.wgt 1行目 エラー番号204］
|
圧縮時にエラーが発生しました。
エラー番号：95
扱えない形式です：$work/out.zip
［missing.wgt 2行目 エラー番号207］
解凍時にエラーが発生しました。
エラー番号：95
［missing.wgt 3行目 エラー番号208］
原因が不明なエラーです。
<description>
［missing.wgt 4行目 エラー番号999］
原因が不明なエラーです。
<description>
［missing.wgt 5行目 エラー番号999］
$HOME/
$HOME/
$XDG_DATA_HOME/applications/
$XDG_CONFIG_HOME/autostart/
この機能を利用するにはMS-IME98が必要です

［missing.wgt 11行目 エラー番号27］
|
この機能を利用するにはMS-IME98が必要です
読みの辞書（MeCab と mecab-ipadic-utf8）を開けませんでした。
［missing.wgt 13行目 エラー番号27］
［］
2005/04/11
abcカナABCä
［］1234.5
なし
レジストリの書き込みに失敗しました
HKEY_CURRENT_USER
［missing.wgt 19行目 エラー番号26］
正規表現が正しくありません。エラー番号:-48
［missing.wgt 20行目 エラー番号38］
正規表現が正しくありません。エラー番号:-48:the pattern library could not be loaded
［missing.wgt 21行目 エラー番号38］
DLLの呼び出しがうまくできませんでした。
［missing.wgt 22行目 エラー番号604］
終わり
OUT
LD_PRELOAD="$shim" WAGORA_REFUSE_LIBRARIES="$sonames" "$wagoto" --headless missing.wgt \
  < /dev/null > missing.log 2>&1
status=$?
sed '/^原因が不明なエラーです。$/{n;s/.*/<description>/}' missing.log > missing.actual
# Every feature reports its failure in an error box, so the run ends with status 3.
if [ "$status" != 3 ]; then
  echo "FAIL the script ended with status $status"
  cat missing.actual
  failed=1
elif diff -u missing.expected missing.actual; then
  echo "ok   every feature fails as it should"
else
  echo "FAIL the features did not fail as they should"
  failed=1
fi
[ -f kept.txt ] || { echo "FAIL the file was removed instead of moved to the trash"; failed=1; }
[ -e out.zip ] && { echo "FAIL an archive was written"; failed=1; }

exit $failed
