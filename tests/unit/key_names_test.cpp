// Key names from codes and modifiers, and back: what key procedures and 押したキー are named,
// and what events files may write.
#include "gui/key_names.h"

#include <gtest/gtest.h>

namespace wagora::gui {
namespace {

struct NameCase {
  KeyChord chord;
  std::u16string_view name;
};

TEST(KeyNames, CodesAndModifiersMakeNames) {
  const NameCase cases[] = {
      {{65}, u"A"},
      {{90}, u"Z"},
      {{48}, u"0"},
      {{47}, u"/"},  // the lowest code of the characters
      {{186}, u"*"},
      {{188}, u","},
      {{191}, u"/"},
      {{192}, u"@"},
      {{219}, u"["},
      {{220}, u"\\"},
      {{222}, u"^"},
      {{223}, u"_"},
      {{13}, u"エンター"},
      {{8}, u"BackSpace"},
      {{9}, u"Tab"},
      {{226}, u"_"},
      {{27}, u"27"},
      {{112}, u"112"},
      {{46, false, false, false}, u"46"},
      {{65, true}, u"シフト＋A"},
      {{65, false, true}, u"コントロール＋A"},
      {{65, false, false, true}, u"オルト＋A"},
      {{65, true, true, true}, u"コントロール＋オルト＋シフト＋A"},
      {{13, true, true}, u"コントロール＋シフト＋エンター"},
      // A modifier key is not prefixed by itself, only by the others held with it.
      {{16, true}, u"16"},
      {{17, false, true}, u"17"},
      {{18, false, false, true}, u"18"},
      {{17, true, true}, u"シフト＋17"},
      {{16, true, true, true}, u"コントロール＋オルト＋16"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(KeyName(c.chord), ustring(c.name))
        << "code " << c.chord.code << " shift " << c.chord.shift << " control " << c.chord.control
        << " alt " << c.chord.alt;
  }
}

TEST(KeyNames, NamesReadBackAsTheirChords) {
  const NameCase cases[] = {
      {{65}, u"A"},
      {{49}, u"1"},  // a digit is its key, not the key numbered 1
      {{47}, u"/"},
      {{188}, u","},
      {{64}, u"@"},  // a name that several codes share stands for the first of them
      {{223}, u"_"},
      {{13}, u"エンター"},
      {{27}, u"27"},
      {{65, true}, u"シフト＋A"},
      {{83, false, true}, u"コントロール＋S"},
      {{65, true, true, true}, u"コントロール＋オルト＋シフト＋A"},
      {{65, true, true, true}, u"シフト＋コントロール＋オルト＋A"},
  };
  for (const NameCase& c : cases) {
    const auto chord = ParseKeyName(c.name);
    ASSERT_TRUE(chord.has_value()) << ToUtf8(c.name);
    EXPECT_EQ(*chord, c.chord) << ToUtf8(c.name);
  }
  for (const std::u16string_view bad :
       {u"", u"a", u"シフト＋", u"シフト＋a", u"Enter", u"-1", u"1.5", u"AB", u"ハイパー＋A"}) {
    EXPECT_FALSE(ParseKeyName(bad).has_value()) << ToUtf8(bad);
  }
}

TEST(KeyNames, EveryNamedCodeReadsBackToItsName) {
  for (int code = 0; code <= 255; ++code) {
    for (int modifiers = 0; modifiers < 8; ++modifiers) {
      const KeyChord chord{code, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0};
      const ustring name = KeyName(chord);
      const auto back = ParseKeyName(name);
      ASSERT_TRUE(back.has_value()) << ToUtf8(name);
      EXPECT_EQ(KeyName(*back), name);
    }
  }
}

TEST(KeyNames, KeysTypeTheirCharacters) {
  EXPECT_EQ(TypedCharacter({65}), U'a');
  EXPECT_EQ(TypedCharacter({65, true}), U'A');
  EXPECT_EQ(TypedCharacter({49}), U'1');
  EXPECT_EQ(TypedCharacter({188}), U',');
  EXPECT_EQ(TypedCharacter({32}), U' ');
  EXPECT_EQ(TypedCharacter({13}), 0u);
  EXPECT_EQ(TypedCharacter({9}), 0u);
  EXPECT_EQ(TypedCharacter({112}), 0u);
}

}  // namespace
}  // namespace wagora::gui
