#!/usr/bin/env bash
# Zip archives that other programs read: the names 圧縮 writes come back in UTF-8 through Python's
# zipfile (which, like unzip and file managers, reads a name as UTF-8 only when its flag says so),
# and names another program wrote in UTF-8 unpack under the same names.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

# 表 and ソ end in the byte of "\" in code page 932, the names most easily damaged on the way.
mkdir -p data/フォルダ
cat > pack.wgt <<'SCRIPT'
「あいう」を「data/漢字.txt」へ保存
「中身」を「data/フォルダ/表ソ.txt」へ保存
「plain」を「data/plain.txt」へ保存
「data」を「names.zip」へ圧縮
SCRIPT
expect "packing reports nothing" "" "$("$wagoto" --headless pack.wgt 2>&1)"

listing=$(python3 - <<'PY'
import zipfile
with zipfile.ZipFile("names.zip") as archive:
    for info in archive.infolist():
        flagged = "utf-8" if info.flag_bits & 0x800 else "-"
        print(info.filename, flagged)
    print(archive.read("data/漢字.txt").decode("cp932"))
PY
)
expect "names read back by zipfile" "data/ -
data/plain.txt -
data/フォルダ/ utf-8
data/フォルダ/表ソ.txt utf-8
data/漢字.txt utf-8
あいう" "$listing"

python3 - <<'PY'
import zipfile
with zipfile.ZipFile("other.zip", "w") as archive:
    archive.writestr("書類/報告.txt", "report")
PY
cat > unpack.wgt <<'SCRIPT'
「other.zip」を「out」へ解凍
全ファイル一覧（「out/」）を表示
開け（「out/書類/報告.txt」）を表示
SCRIPT
expect "names written by zipfile" "書類/報告.txt
report" "$("$wagoto" --headless unpack.wgt 2>&1)"

[ "$failures" = 0 ]
