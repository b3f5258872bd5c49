// FluidSynth behind the MIDI output: loaded with dlopen on first use, so that scripts without
// music do not pay for it at start.
#include "platform/midi_synth.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/atomic_file.h"
#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

constinit LazyLibrary kFluidSynthLibrary(WAGORA_FLUIDSYNTH_SONAME);
constexpr int kSampleRate = 44100;

// What FluidSynth last complained about, for the message of a failure: its own log would write
// to standard error, which belongs to the script.
std::mutex logMutex;
std::string lastLog;
void KeepLog(int level, const char* message, void*) {
  if (level > FLUID_WARN || message == nullptr) return;
  std::lock_guard lock(logMutex);
  lastLog = message;
}

std::string LastLog() {
  std::lock_guard lock(logMutex);
  return lastLog;
}

bool Exists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string SoundFontPath() {
  const std::string chosen = Environment("WAGOTO_SOUNDFONT");
  if (!chosen.empty()) return chosen;
  for (const char* path :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
    if (Exists(path)) return path;
  }
  return "/usr/share/sounds/sf2/default-GM.sf2";
}

// The FluidSynth audio driver to play through, or empty for silence. A sound server is asked
// only when its socket is there, so that no client starts one; ALSA only with a sound card.
std::string AudioDriver() {
  const std::string chosen = Environment("WAGOTO_AUDIO");
  if (chosen == "null" || chosen == "none") return "";
  if (!chosen.empty()) return chosen;
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  struct stat info;
  if (!Environment("PULSE_SERVER").empty() ||
      (!runtime.empty() && stat((runtime + "/pulse/native").c_str(), &info) == 0)) {
    return "pulseaudio";
  }
  std::ifstream cards("/proc/asound/cards");
  std::string line;
  if (cards && std::getline(cards, line) && line.find("no soundcards") == std::string::npos &&
      !line.empty()) {
    return "alsa";
  }
  return "";
}

// A synthesizer with the soundfont loaded: the settings it was made with and itself.
struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};

bool LoadLibrary(std::string& failure) {
  if (!kFluidSynthLibrary.Loaded()) {
    failure = "FluidSynthを読み込めません: " + kFluidSynthLibrary.Failure();
    return false;
  }
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
      WAGORA_LAZY(kFluidSynthLibrary, fluid_set_log_function)(level, KeepLog, nullptr);
    }
  });
  return true;
}

void FreeSynth(Synth& made) {
  if (made.synth) WAGORA_LAZY(kFluidSynthLibrary, delete_fluid_synth)(made.synth);
  if (made.settings) WAGORA_LAZY(kFluidSynthLibrary, delete_fluid_settings)(made.settings);
  made = {};
}

// Makes a synthesizer with the General MIDI soundfont; `driver` is set for real-time output.
bool MakeSynth(Synth& made, const std::string& driver, std::string& failure) {
  if (!LoadLibrary(failure)) return false;
  const std::string font = SoundFontPath();
  if (!Exists(font)) {
    failure = "General MIDIのサウンドフォントが見つかりません: " + font;
    return false;
  }
  made.settings = WAGORA_LAZY(kFluidSynthLibrary, new_fluid_settings)();
  if (!made.settings) {
    failure = "FluidSynthの設定を作れません。";
    return false;
  }
  const auto setInt = WAGORA_LAZY(kFluidSynthLibrary, fluid_settings_setint);
  const auto setNumber = WAGORA_LAZY(kFluidSynthLibrary, fluid_settings_setnum);
  setNumber(made.settings, "synth.sample-rate", kSampleRate);
  setNumber(made.settings, "synth.gain", 0.5);
  // Samples are read when an instrument is first chosen: the whole General MIDI set is more
  // than a hundred megabytes, of which a melody uses a few.
  setInt(made.settings, "synth.dynamic-sample-loading", 1);
  if (!driver.empty()) {
    WAGORA_LAZY(kFluidSynthLibrary, fluid_settings_setstr)
    (made.settings, "audio.driver", driver.c_str());
  }
  made.synth = WAGORA_LAZY(kFluidSynthLibrary, new_fluid_synth)(made.settings);
  if (!made.synth) {
    failure = "FluidSynthのシンセサイザーを作れません。" + LastLog();
    FreeSynth(made);
    return false;
  }
  if (WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_sfload)(made.synth, font.c_str(), 1) ==
      FLUID_FAILED) {
    failure = "サウンドフォントを読み込めません: " + font + " " + LastLog();
    FreeSynth(made);
    return false;
  }
  return true;
}

void Apply(fluid_synth_t* synth, const MidiMessage& message) {
  const int channel = message.status & 0x0F;
  switch (message.status & 0xF0) {
    case 0x80:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_noteoff)(synth, channel, message.data1);
      break;
    case 0x90:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_noteon)
      (synth, channel, message.data1, message.data2);
      break;
    case 0xA0:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_key_pressure)
      (synth, channel, message.data1, message.data2);
      break;
    case 0xB0:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_cc)(synth, channel, message.data1, message.data2);
      break;
    case 0xC0:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_program_change)(synth, channel, message.data1);
      break;
    case 0xD0:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_channel_pressure)(synth, channel, message.data1);
      break;
    case 0xE0:
      WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_pitch_bend)
      (synth, channel, message.data1 | (message.data2 << 7));
      break;
    default:
      break;
  }
}

// The real-time output. `open` stays set for silence too: then no synthesizer is made at all.
std::mutex outputMutex;
bool open = false;
bool closeAtExitRegistered = false;
Synth output;
fluid_audio_driver_t* audio = nullptr;

}  // namespace

bool OpenMidiOutput(std::string& failure) {
  std::lock_guard lock(outputMutex);
  if (open) return true;
  const std::string driver = AudioDriver();
  if (!driver.empty()) {
    if (!MakeSynth(output, driver, failure)) return false;
    audio = WAGORA_LAZY(kFluidSynthLibrary, new_fluid_audio_driver)(output.settings, output.synth);
    // A device that cannot be opened (busy, gone) leaves the output silent, as on a machine
    // without one, rather than failing the script.
    if (!audio) FreeSynth(output);
  }
  if (!closeAtExitRegistered) {
    // The audio thread must stop before the libraries are unloaded at the end of the process.
    std::atexit(CloseMidiOutput);
    closeAtExitRegistered = true;
  }
  open = true;
  return true;
}

bool MidiOutputAudible() {
  std::lock_guard lock(outputMutex);
  return audio != nullptr;
}

void SendMidi(const MidiMessage& message) {
  std::lock_guard lock(outputMutex);
  if (output.synth) Apply(output.synth, message);
}

void SilenceMidiOutput() {
  std::lock_guard lock(outputMutex);
  if (output.synth) WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_all_sounds_off)(output.synth, -1);
}

void CloseMidiOutput() {
  std::lock_guard lock(outputMutex);
  if (audio) WAGORA_LAZY(kFluidSynthLibrary, delete_fluid_audio_driver)(audio);
  audio = nullptr;
  FreeSynth(output);
  open = false;
}

bool RenderMidiToWave(const std::vector<MidiMessage>& messages, double ms, const std::string& path,
                      std::string& failure) {
  Synth made;
  if (!MakeSynth(made, "", failure)) return false;
  constexpr int kChannels = 2;
  constexpr double kTailMs = 500;
  std::string samples;
  const auto writeS16 = WAGORA_LAZY(kFluidSynthLibrary, fluid_synth_write_s16);
  int64_t done = 0;
  const auto renderUntil = [&](double at) {
    const int64_t target = std::llround(std::max(0.0, at) * kSampleRate / 1000.0);
    int16_t buffer[1024 * kChannels];
    while (done < target) {
      const int frames = static_cast<int>(std::min<int64_t>(1024, target - done));
      writeS16(made.synth, frames, buffer, 0, kChannels, buffer, 1, kChannels);
      samples.append(reinterpret_cast<const char*>(buffer), frames * kChannels * sizeof(int16_t));
      done += frames;
    }
  };
  for (const MidiMessage& message : messages) {
    renderUntil(message.ms);
    Apply(made.synth, message);
  }
  renderUntil(ms + kTailMs);
  FreeSynth(made);

  // The RIFF header of 16-bit PCM; the samples are little-endian, as this machine writes them.
  const auto le = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string file = "RIFF";
  le(file, static_cast<uint32_t>(36 + samples.size()), 4);
  file += "WAVEfmt ";
  le(file, 16, 4);
  le(file, 1, 2);  // PCM
  le(file, kChannels, 2);
  le(file, kSampleRate, 4);
  le(file, kSampleRate * kChannels * 2, 4);
  le(file, kChannels * 2, 2);
  le(file, 16, 2);
  file += "data";
  le(file, static_cast<uint32_t>(samples.size()), 4);
  file += samples;
  if (!WriteFileAtomically(path, file)) {
    failure = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace wagora::platform
