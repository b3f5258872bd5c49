#!/usr/bin/env bash
# 演奏 writes what it would play: MIDI files read back here, note by note, by a reader of their
# own (not the runtime's), and wave files that must be heard. FluidSynth is not linked but loaded
# when a script first plays music; without it, writing a wave file and playing on a sound device
# report why, while a silent output still keeps time.
set -u
wagoto=$(realpath "$1")
shim=${WAGORA_REFUSE_DLOPEN:?the build passes the dlopen shim in WAGORA_REFUSE_DLOPEN}
source "$(dirname "$(realpath "$0")")/../lib/common.sh"
make_scratch_folder
export WAGOTO_AUDIO=null
failed=0

if ldd "$wagoto" | grep -q libfluidsynth; then
  echo "FAIL FluidSynth is linked"
  failed=1
fi

# Each MIDI file as lines "ms status data..." and "ms end", its times by its own tempo changes.
cat > dump.py <<'PY'
import struct, sys
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    assert data[:4] == b'MThd', path
    division = struct.unpack('>H', data[12:14])[0]
    at, tempo, lines = 14, 500000, []
    while at < len(data):
        length = struct.unpack('>I', data[at + 4:at + 8])[0]
        track, at = data[at + 8:at + 8 + length], at + 8 + length
        i, ms, status = 0, 0.0, 0
        while i < len(track):
            delta = 0
            while True:
                byte = track[i]; i += 1
                delta = (delta << 7) | (byte & 0x7F)
                if byte < 0x80: break
            ms += delta * tempo / division / 1000
            if track[i] == 0xFF:
                kind, size = track[i + 1], track[i + 2]
                if kind == 0x51: tempo = int.from_bytes(track[i + 3:i + 3 + size], 'big')
                if kind == 0x2F: lines.append('%g end' % round(ms, 1))
                i += 3 + size
                continue
            if track[i] & 0x80: status = track[i]; i += 1
            count = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
            lines.append('%g %02X %s' % (round(ms, 1), status, ' '.join(map(str, track[i:i + count]))))
            i += count
    print(path + ': ' + ' | '.join(lines))
PY

cat > write.wgt <<'SCRIPT'
「ド レ ミ」を「plain.mid」に演奏
「ド,ミ,ソ」を「voices.mid」に演奏
「（ド ミ ソ）2 ｛レ ファ｝4 休み8 ド8.」を「shapes.mid」に演奏
音色は、41
テンポは、60
「ド8 上 ラ＃ 音量64 下 シｂ」を「settings.mid」に演奏
「ド16 レ16 ミ16,（ド ミ ソ）4」を「melody.wav」に演奏
「書いた」を表示
SCRIPT
cat > write.expected <<'OUT'
書いた
plain.mid: 0 C0 1 | 0 90 60 127 | 500 80 60 127 | 500 90 62 127 | 1000 80 62 127 | 1000 90 64 127 | 1500 80 64 127 | 1500 end
voices.mid: 0 C0 1 | 0 C1 1 | 0 C2 1 | 0 90 60 127 | 0 91 64 127 | 0 92 67 127 | 500 80 60 127 | 500 81 64 127 | 500 82 67 127 | 500 end
shapes.mid: 0 C0 1 | 0 90 60 127 | 0 90 64 127 | 0 90 67 127 | 1000 80 60 127 | 1000 80 64 127 | 1000 80 67 127 | 1000 90 62 127 | 1250 80 62 127 | 1250 90 65 127 | 1500 80 65 127 | 1750 90 60 127 | 2125 80 60 127 | 2125 end
settings.mid: 0 C0 41 | 0 90 60 127 | 500 80 60 127 | 500 90 82 127 | 1000 80 82 127 | 1000 90 70 64 | 1500 80 70 64 | 1500 end
OUT
"$wagoto" --headless write.wgt > write.actual 2>&1 < /dev/null
status=$?
python3 dump.py plain.mid voices.mid shapes.mid settings.mid >> write.actual 2>&1
if [ "$status" != 0 ] || ! diff -u write.expected write.actual; then
  echo "FAIL the MIDI files do not hold the melodies (status $status)"
  failed=1
else
  echo "ok   MIDI files hold the melodies note by note"
fi

# The wave file: 16-bit stereo, as long as the melody (0.75 s at 60 beats a minute) and its half-second tail, and heard.
if python3 - melody.wav <<'PY'; then
import array, sys, wave
w = wave.open(sys.argv[1])
assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (2, 2, 44100), w.getparams()
assert abs(w.getnframes() - 1.25 * 44100) < 2, w.getnframes()
samples = array.array('h', w.readframes(w.getnframes()))
assert max(abs(s) for s in samples[:44100 // 2]) > 1000, 'silent'
PY
  echo "ok   the wave file is heard"
else
  echo "FAIL the wave file is wrong"
  failed=1
fi

# A silent output keeps time: the melody lasts its half second.
printf '%s\n' '「ド8 レ8」を演奏' '「済み」を表示' > timed.wgt
start=$(date +%s%N)
out=$("$wagoto" --headless timed.wgt < /dev/null 2>&1)
took=$((($(date +%s%N) - start) / 1000000))
if [ "$out" != "済み" ] || [ "$took" -lt 490 ] || [ "$took" -gt 5000 ]; then
  echo "FAIL playing on a silent output took ${took} ms and said: $out"
  failed=1
else
  echo "ok   a silent output keeps time"
fi

# Through a sound device: FluidSynth's ALSA driver plays into ALSA's file plugin, whose samples
# must be heard. The plugin's null device keeps no time, so the file grows as fast as the synth
# renders: the melody is short.
mkdir -p home
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$work/device.raw" \
  > home/.asoundrc
printf '%s\n' '「ド16」を演奏' '「済み」を表示' > device.wgt
out=$(HOME="$work/home" WAGOTO_AUDIO=alsa "$wagoto" --headless device.wgt < /dev/null 2>&1)
if [ "$out" = "済み" ] && python3 - "$work/device.raw" <<'PY'; then
import array, sys
samples = array.array('h', open(sys.argv[1], 'rb').read())
assert max(map(abs, samples), default=0) > 1000, 'silent'
PY
  echo "ok   a sound device hears the melody"
else
  echo "FAIL playing on an ALSA device said: $out"
  failed=1
fi
rm -f device.raw

# Without FluidSynth.
soname=$(grep -aoE 'libfluidsynth\.so\.[0-9]+' "$wagoto" | head -1)
cat > missing.wgt <<'SCRIPT'
「ド」を「missing.wav」に演奏
「ド16」を演奏
「終わり」を表示
SCRIPT
LD_PRELOAD="$shim" WAGORA_REFUSE_LIBRARIES="$soname" "$wagoto" --headless missing.wgt \
  < /dev/null > missing.actual 2>&1
status=$?
if [ "$status" = 3 ] && grep -q '^ファイルへ保存できません。$' missing.actual &&
  grep -q "^FluidSynthを読み込めません: " missing.actual && grep -q '^終わり$' missing.actual &&
  [ ! -e missing.wav ]; then
  echo "ok   without FluidSynth a wave file is refused with the reason"
else
  echo "FAIL without FluidSynth (status $status):"
  cat missing.actual
  failed=1
fi
printf '%s\n' '「ド16」を演奏' '「終わり」を表示' > device.wgt
WAGOTO_AUDIO=alsa LD_PRELOAD="$shim" WAGORA_REFUSE_LIBRARIES="$soname" "$wagoto" --headless \
  device.wgt < /dev/null > device.actual 2>&1
status=$?
if [ "$status" = 3 ] && grep -q '^MCIでエラーが発生しました。' device.actual &&
  grep -q '^終わり$' device.actual; then
  echo "ok   without FluidSynth a sound device reports why"
else
  echo "FAIL playing on a device without FluidSynth (status $status):"
  cat device.actual
  failed=1
fi

exit $failed
