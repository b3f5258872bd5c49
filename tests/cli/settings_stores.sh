#!/usr/bin/env bash
# The per-user settings store shared by several scripts: two writers at once lose nothing, a
# settings file updated by two scripts at once keeps both scripts' keys, and the protection
# setting written by one run refuses registry writes in the next.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Each writer stores 150 values in the registry, 150 in the application store and 40 keys in one
# settings file, all at the same time as the other.
for w in 1 2; do
  cat > "writer$w.wgt" <<SCRIPT
設定ファイル＝「$work/shared.ini」
Ｎに1から150まで繰り返す
  「$w-［Ｎ］」をレジストリの「HKEY_CURRENT_USER\\Software\\Test\\W$w\\v［Ｎ］」に設定
  「［Ｎ］」を「app$wのk［Ｎ］」に設定
  もし、Ｎ＜＝40 なら、「［Ｎ］」を設定ファイルの「s」の「w$w-［Ｎ］」に設定
繰り返し終わり
SCRIPT
done
"$wagoto" --headless writer1.wgt > out1.txt 2>&1 &
first=$!
"$wagoto" --headless writer2.wgt > out2.txt 2>&1
wait $first
[ -s out1.txt ] && fail "writer 1 reported: $(cat out1.txt)"
[ -s out2.txt ] && fail "writer 2 reported: $(cat out2.txt)"

cat > check.wgt <<'SCRIPT'
設定ファイル＝「shared.ini」
Ａ＝レジストリの値一覧（「HKEY_CURRENT_USER\Software\Test\W1」）
Ｂ＝レジストリの値一覧（「HKEY_CURRENT_USER\Software\Test\W2」）
「［配列数（Ａ）］ ［配列数（Ｂ）］」を表示
設定（レジストリの「HKEY_CURRENT_USER\Software\Test\W2\v150」,「なし」）を表示
設定（「app1のk77」,「なし」）＆設定（「app2のk150」,「なし」）を表示
Ｃ＝0
Ｎに1から40まで繰り返す
  もし、設定（「設定ファイルのsのw1-［Ｎ］」,「」）＝Ｎ なら、Ｃ＝Ｃ＋1
  もし、設定（「設定ファイルのsのw2-［Ｎ］」,「」）＝Ｎ なら、Ｃ＝Ｃ＋1
繰り返し終わり
Ｃを表示
SCRIPT
expected=$'150 150\n2-150\n77150\n80'
actual=$("$wagoto" --headless check.wgt 2>&1)
[ "$actual" = "$expected" ] || fail "after two writers: got '$actual'"

# Protection: the registry category on (the setting "0x5"); the application store is not checked.
cat > protect.wgt <<'SCRIPT'
「0x5」をレジストリの「HKEY_CURRENT_USER\Software\Wagoto\Secure\Key」に設定
SCRIPT
"$wagoto" --headless protect.wgt
cat > protected.wgt <<'SCRIPT'
「x」をレジストリの「HKEY_CURRENT_USER\Software\Test\P」に設定
「txt」を「editor %1」に「テキスト」として関連づけ
「y」を「appのk」に設定
設定（「appのk」,「なし」）を表示
設定（レジストリの「HKEY_CURRENT_USER\Software\Test\P」,「なし」）を表示
SCRIPT
actual=$("$wagoto" --headless protected.wgt 2>&1 | grep -v '^［')
expected=$'保護機能が有効です。現在の設定では、以下の命令を実行できません。\n「x」をレジストリの「HKEY_CURRENT_USER\\Software\\Test\\P」に設定\n保護機能が有効です。現在の設定では、以下の命令を実行できません。\n「txt」を「editor %1」に「テキスト」として関連づけ\ny\nなし'
[ "$actual" = "$expected" ] || fail "protection: got '$actual'"

[ $failures = 0 ]
