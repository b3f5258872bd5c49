#!/usr/bin/env bash
# Sound and movies, played headless to their end: makes short media files with GStreamer's own
# tools (a wave, an MP3 with tags, Ogg/Vorbis, FLAC, a movie, broken files, a MIDI file with a
# title), then runs each tests/media/<case>.wgt beside them and compares its standard output and
# exit status with <case>.out and <case>.status (0 when absent).
set -u
wagoto=$(realpath "$1")
cases=$(cd "$(dirname "$0")/../media" && pwd)
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
# No sound card is needed: sound goes to a sink that keeps time, on any machine.
export WAGOTO_AUDIO=null
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

make() {
  local name=$1
  shift
  if ! gst-launch-1.0 -q "$@" >/dev/null 2>&1; then
    echo "cannot make $name with gst-launch-1.0"
    exit 1
  fi
}
# 1.5 seconds of a tone: 15 buffers of 4410 samples at 44100 Hz.
tone="audiotestsrc num-buffers=15 samplesperbuffer=4410 freq=440"
stereo="audio/x-raw,rate=44100,channels=2"
make tone.wav $tone ! $stereo ! wavenc ! filesink location=tone.wav
make tone.mp3 $tone ! $stereo ! audioconvert ! lamemp3enc target=bitrate bitrate=128 cbr=true \
  ! taginject "tags=title=Morning,artist=Tester,album=Tones" ! id3v2mux ! filesink location=tone.mp3
make mono.mp3 $tone ! audio/x-raw,rate=22050,channels=1 ! audioconvert \
  ! lamemp3enc target=bitrate bitrate=64 cbr=true ! filesink location=mono.mp3
make tone.ogg $tone ! $stereo ! audioconvert ! vorbisenc ! oggmux ! filesink location=tone.ogg
make tone.flac $tone ! $stereo ! audioconvert ! flacenc ! filesink location=tone.flac
# One second of a 160 x 120 movie at 30 frames a second.
make clip.ogv videotestsrc num-buffers=30 ! video/x-raw,width=160,height=120,framerate=30/1 \
  ! theoraenc ! oggmux ! filesink location=clip.ogv
# Twenty seconds, longer than any test waits.
make long.ogg audiotestsrc num-buffers=20 samplesperbuffer=44100 ! $stereo ! audioconvert \
  ! vorbisenc ! oggmux ! filesink location=long.ogg
printf 'this is no sound at all\n' > broken.mp3
cp broken.mp3 broken.ogg
# A MIDI file whose first track is named "Test Song", and one that is no MIDI file.
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\21\0\377\3\11Test Song\0\377\57\0' > song.mid
printf 'RIFF this is not a MIDI file at all' > fake.mid

failed=0
for script in "$cases"/*.wgt; do
  name=$(basename "$script" .wgt)
  cp "$script" .
  expected_status=0
  [ -f "$cases/$name.status" ] && expected_status=$(tr -d '[:space:]' < "$cases/$name.status")
  timeout 60 "$wagoto" --headless "$name.wgt" < /dev/null > "$name.raw" 2>&1
  status=$?
  # Messages name files by their full paths: the folder made here is left out.
  sed "s|$work/||g" "$name.raw" > "$name.actual"
  if ! diff -u "$cases/$name.out" "$name.actual"; then
    echo "FAILED: $name (output)"
    failed=1
  fi
  if [ "$status" != "$expected_status" ]; then
    echo "FAILED: $name (exit status $status, expected $expected_status)"
    failed=1
  fi
done
# A medium that plays over and over never keeps a script from ending.
printf '「long.ogg」をリピート再生\n待機\n「終わり」を表示\n' > endless.wgt
if [ "$(timeout 5 "$wagoto" --headless endless.wgt 2>&1)" != "終わり" ]; then
  echo "FAILED: a repeating medium kept the script from ending"
  failed=1
fi
exit $failed
