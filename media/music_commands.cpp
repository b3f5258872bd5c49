// 演奏 plays a melody and waits for its end, letting window events in; with a file after に it
// writes what it would play instead, as a MIDI file or a wave file, without waiting.
#include "media/music_commands.h"

#include "media/midi_file.h"
#include "media/music_notation.h"
#include "platform/atomic_file.h"
#include "platform/midi_player.h"
#include "platform/midi_synth.h"
#include "platform/os.h"

namespace wagora::media {

namespace {

// The settings keep their values for the process; the instrument goes back to 1 at every run.
int16_t tempo = 0;
int16_t instrument = 1;

platform::MidiPlayer& MelodyPlayer() {
  static platform::MidiPlayer player;
  return player;
}

void ReportNotation(const NotationError& error) {
  switch (error.problem) {
    case NotationProblem::kWrongScale:
      ShowCatalogueError(ErrorId::WrongScale, kIconInformation, error.token);
      break;
    case NotationProblem::kMissingParenthesis:
      ShowCatalogueError(ErrorId::ChordCloseMissing, kIconInformation, error.token);
      break;
    case NotationProblem::kMissingBrace:
      ShowCatalogueError(ErrorId::GroupCloseMissing, kIconInformation, error.token);
      break;
  }
}

ustring LowerExtension(ustring_view path) {
  const size_t dot = path.rfind(u'.');
  const size_t slash = path.find_last_of(u"/\\");
  if (dot == ustring_view::npos || (slash != ustring_view::npos && dot < slash)) return {};
  return FoldCase(path.substr(dot));
}

void WriteMelody(const Melody& melody, const ustring& file) {
  const ustring extension = LowerExtension(file);
  const bool midi = extension == u".mid" || extension == u".midi";
  if (!midi && extension != u".wav") {
    ShowCatalogueError(ErrorId::MelodyFileKind, kIconError, file);
    return;
  }
  if (!ConfirmProtected(kProtectFiles)) return;
  const std::string path = platform::NativePath(file);
  if (midi) {
    if (!platform::WriteFileAtomically(path, WriteMidiFile(melody.messages, melody.ms, tempo))) {
      ShowCatalogueError(ErrorId::CannotSave, kIconError, file);
    }
    return;
  }
  std::string failure;
  if (!platform::RenderMidiToWave(melody.messages, melody.ms, path, failure)) {
    ShowCatalogueError(ErrorId::CannotSave, kIconError, file + u"\r\n" + FromUtf8(failure));
  }
}

// 「ド レ ミ」を演奏, or 「ド レ ミ」を「曲.mid」に演奏 to write it.
void PlayMelodyCommand(StatementRecord& record, RunContext&) {
  const ustring text = EvaluateCopy(record.Object);
  const ustring file = record.Target.empty() ? ustring() : EvaluateCopy(record.Target);
  const Melody melody = ReadMelody(text, tempo, instrument);
  for (const NotationError& error : melody.errors) {
    ReportNotation(error);
    if (StopRequested()) return;
  }
  if (!file.empty()) return WriteMelody(melody, file);
  if (melody.messages.empty()) return;

  platform::MidiPlayer& player = MelodyPlayer();
  player.Load(melody.messages, melody.ms);
  std::string failure;
  if (!player.Play(failure)) {
    ShowCatalogueError(ErrorId::MediaControlFailed, kIconError, FromUtf8(failure));
    return;
  }
  // Until it stops playing rather than until its end: a procedure run meanwhile may stop the
  // output (停止) or play a melody of its own, and the wait must not outlive either.
  WaitUntil(PassKind::kBusy, 10, [&player] { return !player.Playing(); });
  player.Stop();
}

// A setting's value as a whole number from `low` to `high`; a message names the setting when the
// value is not one.
bool SettingNumber(StatementRecord& record, ustring_view name, int low, int high, int16_t& out) {
  const ustring value = EvaluateCopy(record.Object);
  if (const auto number = ParseNumber(value)) {
    const auto whole = ToInt32(RoundHalfEven(*number));
    if (whole && *whole >= low && *whole <= high) {
      out = static_cast<int16_t>(*whole);
      return true;
    }
  }
  ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError, name);
  return false;
}

void InstrumentSetting(StatementRecord& record, RunContext&) {
  SettingNumber(record, u"音色", 0, 127, instrument);
}

// 0 stands for 120 beats a minute, as when nothing was set.
void TempoSetting(StatementRecord& record, RunContext&) {
  SettingNumber(record, u"テンポ", 0, 32767, tempo);
}

const HandlerRow kCommands[] = {
    {u"演奏", PlayMelodyCommand},
};

const HandlerRow kSettings[] = {
    {u"音色", InstrumentSetting},
    {u"テンポ", TempoSetting},
};

}  // namespace

void CloseMelodyOutput() {
  MelodyPlayer().Stop();
  platform::CloseMidiOutput();
}

void EndMusic() {
  CloseMelodyOutput();
  instrument = 1;
}

const std::span<const HandlerRow> kMusicCommandTable(kCommands);
const std::span<const HandlerRow> kMusicSettingTable(kSettings);

}  // namespace wagora::media
