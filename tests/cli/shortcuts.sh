#!/usr/bin/env bash
# Shortcuts are desktop entries: the entry that 作れ writes passes desktop-file-validate, and a
# launcher started from it (GLib's, through `gio launch`) runs the target in the entry's folder
# with exactly the arguments the script gave, however many blanks, quotes and special characters
# the target's name and the arguments hold.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder

if ! command -v desktop-file-validate > /dev/null; then
  echo "FAIL desktop-file-validate is missing (desktop-file-utils; scripts/bootstrap.sh installs it)"
  exit 1
fi

# The target writes where it runs and the arguments it receives, one a line.
mkdir links
target="$work/my \$tool (1).sh"
printf '#!/bin/sh\nprintf "%%s\\n" "$PWD" "$@" > "%s/received.txt"\n' "$work" > "$target"
chmod +x "$target"

cat > make.wgt <<'SCRIPT'
「my $tool (1).sh」のショートカット「links/起動 リンク.lnk」を「-v "two words" 50% a\b 'q x' $HOME ~ #1」で作れ
「/」のショートカット「links/root folder」を作れ
「no-such-program」のショートカット「links/bare.LNK」を「--flag」で作れ
「bin/later tool」のショートカット「links/later」を作れ
SCRIPT
output=$("$wagoto" --headless make.wgt 2>&1)
expect "made without messages" "0:" "$?:$output"
expect "a name ending in .lnk becomes .desktop" \
  "bare.desktop|later.desktop|root folder.desktop|起動 リンク.desktop" "$(ls links | tr '\n' '|' | sed 's/|$//')"

entry="links/起動 リンク.desktop"
expect "the program's entry" "[Desktop Entry]
Type=Application
Name=起動 リンク
Exec=\"$work/my \\\\\$tool (1).sh\" -v \"two words\" 50%% \"a\\\\\\\\b\" \"q x\" \"\\\\\$HOME\" \"~\" \"#1\"
Path=$work/links/
Icon=my \$tool (1)" "$(cat "$entry")"
expect "a folder opens with the default application" \
  "Exec=xdg-open /|Path=$work/links/|Icon=folder" \
  "$(grep -E '^(Exec|Path|Icon)=' "links/root folder.desktop" | tr '\n' '|' | sed 's/|$//')"
expect "a program on PATH is named as it is" "Exec=no-such-program --flag" \
  "$(grep '^Exec=' links/bare.desktop)"
expect "a relative path is made whole" "Exec=\"$work/bin/later tool\"" \
  "$(grep '^Exec=' links/later.desktop)"

for file in links/*.desktop; do
  result=$(desktop-file-validate "$file" 2>&1)
  expect "desktop-file-validate accepts $(basename "$file")" "0:" "$?:$result"
  [ -x "$file" ] || { echo "FAIL $file is not marked as a program"; failures=$((failures + 1)); }
done

# Started as a desktop starts it, the program gets the entry's folder and the script's arguments.
if command -v gio > /dev/null; then
  gio launch "$entry"
  for _ in $(seq 50); do [ -s received.txt ] && break; sleep 0.1; done
  expect "launched in Path with the arguments" "$work/links
-v
two words
50%
a\\b
q x
\$HOME
~
#1" "$(cat received.txt 2>/dev/null)"
else
  echo "skip launching: gio (libglib2.0-bin) is missing"
fi

# A second run replaces the entry whole; a failed one leaves nothing behind.
cat > again.wgt <<'SCRIPT'
「/bin/true」のショートカット「links/起動 リンク」を作れ
「/bin/true」のショートカット「no/such/folder/x」を作れ
SCRIPT
output=$("$wagoto" --headless again.wgt 2>&1)
expect "a link in a missing folder" "3:ショートカットを作成できませんでした。
ファイル名が「 」で囲まれているか確認してください。
［again.wgt 2行目 エラー番号212］" "$?:$output"
expect "replaced" "Exec=/bin/true" "$(grep '^Exec=' "$entry")"
expect "no temporary files left" "" "$(ls -A links | grep -v '\.desktop$')"

[ $failures -eq 0 ]
