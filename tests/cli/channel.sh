#!/usr/bin/env bash
# The inter-program channel between separate runs: two scripts talk over one channel, a message
# written straight into the channel files is delivered, the files follow the naming and the size
# rule, a script hears its own messages, an over-long message is not posted, and the channel's
# files go when the run that used it ends.
set -u
wagoto=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
channels="$XDG_RUNTIME_DIR/wagoto/channels"
receiver_pid=
at_exit '[ -n "$receiver_pid" ] && kill "$receiver_pid" 2>/dev/null'

# Both scripts wait by starting short sleeps: the wait of 起動して待 takes messages as it goes.
cat > receiver.wgt <<'SCRIPT'
完了は、0
通信を受信へ「テスト」で開始
600回繰り返す
  「sleep 0.05」を起動して待
  もし 完了＝1 なら
    繰り返しを抜ける
  もし終わり
繰り返し終わり
「A終了」を表示
手順は　受信
メッセージは、プログラム間メッセージ
もし メッセージ＝「こんにちは」 なら
  「A受信: こんにちは」を表示
  「了解」を送信
もし終わり
もし メッセージ＝「おしまい」 なら
  「A受信: おしまい」を表示
  完了は、1
もし終わり
終わり
SCRIPT

cat > sender.wgt <<'SCRIPT'
完了は、0
通信を返事へ「テスト」で開始
「こんにちは」を送信
600回繰り返す
  「sleep 0.05」を起動して待
  もし 完了＝1 なら
    繰り返しを抜ける
  もし終わり
繰り返し終わり
「B終了」を表示
手順は　返事
もし プログラム間メッセージ＝「了解」 なら
  「B受信: 了解」を表示
  完了は、1
もし終わり
終わり
SCRIPT

"$wagoto" --headless receiver.wgt > receiver.out 2>&1 &
receiver_pid=$!
timeout 60 "$wagoto" --headless sender.wgt > sender.out 2>&1
expect "the sender hears the receiver's answer" $'B受信: 了解\nB終了' "$(cat sender.out)"

# Another program writes the channel's three files: the message in code page 932, its length
# plus one, and a time stamp.
printf 'おしまい' | iconv -f UTF-8 -t CP932 > "$channels/WGT_テスト.new"
mv "$channels/WGT_テスト.new" "$channels/WGT_テスト"
echo 9 > "$channels/WGT_テストSize"
echo 4242 > "$channels/WGT_テストTime"
for _ in $(seq 300); do
  kill -0 "$receiver_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$receiver_pid"
receiver_pid=
expect "the receiver takes both messages" $'A受信: こんにちは\nA受信: おしまい\nA終了' "$(cat receiver.out)"
expect "the channel's files go with the last run" "" "$(ls "$channels" | grep '^WGT_テスト')"

# A script with no channel name uses the bare file names, hears itself, and never posts a
# message longer than 255 bytes.
cat > self.wgt <<'SCRIPT'
通信を受けるへ開始
長文は、「」
300回繰り返す
  長文は、長文＆「あ」
繰り返し終わり
長文を送信
「sleep 0.3」を起動して待
「短い」を送信
「sleep 0.3」を起動して待
「sh -c "cd $XDG_RUNTIME_DIR/wagoto/channels; ls | grep -E '^WGT_(Size|Time)?$'; cat WGT_Size; echo"」を起動して待
手順は　受ける
「受信: ［プログラム間メッセージ］」を表示
終わり
SCRIPT
timeout 30 "$wagoto" --headless self.wgt > self.out 2>&1
expect "own messages, names and sizes" $'受信: 短い\nWGT_\nWGT_Size\nWGT_Time\n5' "$(cat self.out)"

[ "$failures" = 0 ]
