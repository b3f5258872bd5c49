// The note language of 演奏: melodies and the timed MIDI messages they must give, and the tokens
// that are reported instead of played.
#include "media/music_notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace wagora::media {
namespace {

// Messages as "ms:status:key:value" (ms to a tenth, status in hex), joined by blanks.
std::string Written(const Melody& melody) {
  std::string out;
  for (const platform::MidiMessage& m : melody.messages) {
    char line[48];
    const double ms = std::round(m.ms * 10) / 10;
    std::snprintf(line, sizeof line, "%s%g:%02X:%d:%d", out.empty() ? "" : " ", ms, m.status,
                  m.data1, m.data2);
    out += line;
  }
  return out;
}

struct Case {
  const char16_t* melody;
  int tempo;
  const char* messages;
  double ms;
};

// Every voice starts with its instrument (1 unless set) on its own channel.
const Case kCases[] = {
    // Quarter notes at 120 beats a minute last half a second each.
    {u"ド レ ミ", 0,
     "0:C0:1:0 0:90:60:127 500:80:60:127 500:90:62:127 1000:80:62:127 1000:90:64:127 "
     "1500:80:64:127",
     1500},
    {u"ド レ ミ", 120,
     "0:C0:1:0 0:90:60:127 500:80:60:127 500:90:62:127 1000:80:62:127 1000:90:64:127 "
     "1500:80:64:127",
     1500},
    {u"ド", 60, "0:C0:1:0 0:90:60:127 1000:80:60:127", 1000},
    // Lengths: dotted, tied with ＾ (or ^), full-width digits, and the default carried on.
    {u"ド4.", 0, "0:C0:1:0 0:90:60:127 750:80:60:127", 750},
    {u"ド4＾8", 0, "0:C0:1:0 0:90:60:127 750:80:60:127", 750},
    {u"ド4^8", 0, "0:C0:1:0 0:90:60:127 750:80:60:127", 750},
    {u"ド８ レ", 0, "0:C0:1:0 0:90:60:127 250:80:60:127 250:90:62:127 500:80:62:127", 500},
    {u"ド1 レ2 ミ16 ファ32", 0,
     "0:C0:1:0 0:90:60:127 2000:80:60:127 2000:90:62:127 3000:80:62:127 3000:90:64:127 "
     "3125:80:64:127 3125:90:65:127 3187.5:80:65:127",
     3187.5},
    // A length that is none of the note values lasts nothing.
    {u"ド3 レ4", 0, "0:C0:1:0 0:90:60:127 0:80:60:127 0:90:62:127 500:80:62:127", 500},
    // Names of two characters, sharps and flats, octaves up and down.
    {u"ファ ド＃ レｂ", 0,
     "0:C0:1:0 0:90:65:127 500:80:65:127 500:90:61:127 1000:80:61:127 1000:90:61:127 "
     "1500:80:61:127",
     1500},
    {u"上 ド 下 下 シ", 0, "0:C0:1:0 0:90:72:127 500:80:72:127 500:90:59:127 1000:80:59:127", 1000},
    // Rests, velocity (at most 127), instrument and channel changes.
    // A rest's length becomes the default too.
    {u"休み2 ド", 0, "0:C0:1:0 1000:90:60:127 2000:80:60:127", 2000},
    {u"音量100 ド 音量200 レ", 0, "0:C0:1:0 0:90:60:100 500:80:60:100 500:90:62:127 1000:80:62:127",
     1000},
    {u"＃41 ド", 0, "0:C0:1:0 0:C0:41:0 0:90:60:127 500:80:60:127", 500},
    {u"＠9 ド ＃５", 0, "0:C0:1:0 0:99:60:127 500:89:60:127 500:C9:5:0", 500},
    // Chords start and end together; groups share their length.
    // A chord's length becomes the default, as any length does.
    {u"（ド ミ ソ）2 ド", 0,
     "0:C0:1:0 0:90:60:127 0:90:64:127 0:90:67:127 1000:80:60:127 1000:80:64:127 "
     "1000:80:67:127 1000:90:60:127 2000:80:60:127",
     2000},
    {u"｛ド レ ミ｝4", 0,
     "0:C0:1:0 0:90:60:127 166.7:80:60:127 166.7:90:62:127 333.3:80:62:127 333.3:90:64:127 "
     "500:80:64:127",
     500},
    {u"｛ド 休み｝2", 0, "0:C0:1:0 0:90:60:127 500:80:60:127", 1000},
    // Voices play together, each on its own channel; at one moment the notes that end go first.
    {u"ド ド,ミ ミ", 0,
     "0:C0:1:0 0:C1:1:0 0:90:60:127 0:91:64:127 500:80:60:127 500:81:64:127 500:90:60:127 "
     "500:91:64:127 1000:80:60:127 1000:81:64:127",
     1000},
    {u"ド、ミ，ソ", 0,
     "0:C0:1:0 0:C1:1:0 0:C2:1:0 0:90:60:127 0:91:64:127 0:92:67:127 500:80:60:127 "
     "500:81:64:127 500:82:67:127",
     500},
    // The voice with the most tokens leads: the melody ends with it, cutting the others.
    {u"ド1,レ レ", 0,
     "0:C0:1:0 0:C1:1:0 0:91:62:127 0:90:60:127 500:81:62:127 500:91:62:127 1000:81:62:127 "
     "1000:80:60:127",
     1000},
    // Only six parts sound.
    {u"ド,ド,ド,ド,ド,ド,ド", 0,
     "0:C0:1:0 0:C1:1:0 0:C2:1:0 0:C3:1:0 0:C4:1:0 0:C5:1:0 0:90:60:127 0:91:60:127 "
     "0:92:60:127 0:93:60:127 0:94:60:127 0:95:60:127 500:80:60:127 500:81:60:127 "
     "500:82:60:127 500:83:60:127 500:84:60:127 500:85:60:127",
     500},
    // Blanks of either width, and nothing at all.
    {u"　ド　　レ ", 0, "0:C0:1:0 0:90:60:127 500:80:60:127 500:90:62:127 1000:80:62:127", 1000},
    {u"", 0, "", 0},
    {u"　", 0, "", 0},
};

TEST(MusicNotation, MelodiesGiveTheirMessages) {
  for (const Case& c : kCases) {
    const Melody melody = ReadMelody(c.melody, c.tempo, 1);
    SCOPED_TRACE(ToUtf8(c.melody));
    EXPECT_EQ(Written(melody), c.messages);
    EXPECT_NEAR(melody.ms, c.ms, 0.01);
    EXPECT_TRUE(melody.errors.empty());
  }
}

TEST(MusicNotation, InstrumentSettingStartsEveryVoice) {
  EXPECT_EQ(Written(ReadMelody(u"ド,ミ", 0, 41)).substr(0, 19), "0:C0:41:0 0:C1:41:0");
}

struct ErrorCase {
  const char16_t* melody;
  NotationProblem problem;
  const char16_t* token;
  const char* messages;  // what still plays
};

const ErrorCase kErrors[] = {
    {u"X", NotationProblem::kWrongScale, u"X", "0:C0:1:0"},
    // A bad token takes no time: the next note follows the one before it.
    {u"ド X レ", NotationProblem::kWrongScale, u"X",
     "0:C0:1:0 0:90:60:127 500:80:60:127 500:90:62:127 1000:80:62:127"},
    {u"ド7x", NotationProblem::kWrongScale, u"ド7x", "0:C0:1:0"},
    {u"＠16 ド", NotationProblem::kWrongScale, u"＠16", "0:C0:1:0 0:90:60:127 500:80:60:127"},
    {u"＃128", NotationProblem::kWrongScale, u"＃128", "0:C0:1:0"},
    {u"音量", NotationProblem::kWrongScale, u"音量", "0:C0:1:0"},
    {u"休みx", NotationProblem::kWrongScale, u"休みx", "0:C0:1:0"},
    // Notes beyond the MIDI keys are refused rather than wrapped round.
    {u"上 上 上 上 上 上 ド", NotationProblem::kWrongScale, u"ド", "0:C0:1:0"},
    {u"（ド ミ", NotationProblem::kMissingParenthesis, u"（ド",
     "0:C0:1:0 0:90:64:127 500:80:64:127"},
    {u"｛ド レ", NotationProblem::kMissingBrace, u"｛ド", "0:C0:1:0 0:90:62:127 500:80:62:127"},
    {u"（ド X）2", NotationProblem::kWrongScale, u"X", "0:C0:1:0 0:90:60:127 1000:80:60:127"},
};

TEST(MusicNotation, BadTokensAreReportedAndSkipped) {
  for (const ErrorCase& c : kErrors) {
    const Melody melody = ReadMelody(c.melody, 0, 1);
    SCOPED_TRACE(ToUtf8(c.melody));
    ASSERT_EQ(melody.errors.size(), 1u);
    EXPECT_EQ(melody.errors[0], (NotationError{c.problem, c.token}));
    EXPECT_EQ(Written(melody), c.messages);
  }
}

TEST(MusicNotation, ErrorsComeInVoiceOrder) {
  const Melody melody = ReadMelody(u"A,B C", 0, 1);
  ASSERT_EQ(melody.errors.size(), 3u);
  EXPECT_EQ(melody.errors[0].token, u"A");
  EXPECT_EQ(melody.errors[1].token, u"B");
  EXPECT_EQ(melody.errors[2].token, u"C");
}

}  // namespace
}  // namespace wagora::media
