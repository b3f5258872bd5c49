// The formatting service: locale percent and currency, number, date and text formats; HLS
// colours; the random generator.
#include "functions/locale_format.h"

#include <gtest/gtest.h>
#include <unicode/numfmt.h>

#include <memory>

#include "functions/colour_space.h"
#include "platform/locale_numbers.h"
#include "tests/unit/test_support.h"
#include "values/random.h"

namespace wagora::testing {
namespace {

// Takes one of ICU's number-format factories, builds it for the Japanese locale, formats the value
// and returns it as UTF-8, so the expectations come from ICU and not from hand-written strings.
std::string IcuNumber(icu::NumberFormat* (*create)(const icu::Locale&, UErrorCode&), double value) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(create(icu::Locale::getJapan(), status));
  icu::UnicodeString text;
  format->format(value, text);
  std::string utf8;
  return text.toUTF8String(utf8);
}

// Values that need no rounding look exactly as ICU's Japanese formats write them; a half is
// rounded away from zero, as the value rounded beforehand looks.
TEST(LocaleFormatTest, PercentAndCurrencyOfTheJapaneseLocale) {
  // shownAs is the value the format should display once rounded. Example: 0.125 is 12.5%, and a
  // half rounds away from zero to 13%, so the expectation formats 0.13 with ICU. Formatting 0.125
  // directly would leave the rounding to ICU's own default mode.
  struct Case {
    double value;
    double shownAs;
  } cases[] = {{0.25, 0.25}, {1, 1}, {-0.5, -0.5}, {12.34, 12.34}, {0.125, 0.13}, {-0.125, -0.13}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(*platform::PercentText(c.value)),
              IcuNumber(icu::NumberFormat::createPercentInstance, c.shownAs))
        << c.value;
  }
  // The cases expect no fraction digits for the currency: 2.5 shows as 3, -2.5 as -3 (away from
  // zero), and 1234.4 as 1234.
  struct CurrencyCase {
    double value;
    double shownAs;
  } currencyCases[] = {{1234, 1234}, {0, 0},     {-5, -5},      {1234567, 1234567},
                       {2.5, 3},     {-2.5, -3}, {1234.4, 1234}};
  for (const CurrencyCase& c : currencyCases) {
    EXPECT_EQ(ToUtf8(*platform::CurrencyText(c.value)),
              IcuNumber(icu::NumberFormat::createCurrencyInstance, c.shownAs))
        << c.value;
  }
}

// The two-decimal cases prove that rounding does not follow the binary value. 2.675 and 1.005 are
// stored just below their halves, yet they must give 2.68 and 1.01. Each trailing comma divides by
// a thousand: "#,##0," turns 1234567 into 1234.567, shown as 1,235. Integer digits beyond the
// pattern go to its leftmost group: "##-###" turns 1234567 into 1234-567. An empty negative
// section falls back to the first section with a minus sign. Any nonzero value takes the true word
// of Yes/No, True/False and On/Off.
TEST(LocaleFormatTest, NumberFormats) {
  struct Case {
    double value;
    const char* format;
    const char* expected;
  } cases[] = {
      {5, "00", "05"},
      {123, "00", "123"},
      {-5, "00", "-05"},
      {1234567, "#,##0", "1,234,567"},
      {0, "#,##0", "0"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {0.125, "0.00", "0.13"},
      {2.675, "0.00", "2.68"},
      {1.005, "0.00", "1.01"},
      {0.5, "#.##", ".5"},
      {5, "0.##", "5."},
      {1.456, "0.0#", "1.46"},
      {1.5, "0.0#", "1.5"},
      {0, "#", ""},
      {9.999, "0.00", "10.00"},
      {12345, "##-###", "12-345"},
      {1234567, "##-###", "1234-567"},
      {5, "00-00", "00-05"},
      {1234567, "#,##0,", "1,235"},
      {1234567, "0.0,,", "1.2"},
      {1234567, "0,,.00", "1.23"},
      {0.256, "0%", "26%"},
      {0.256, "0.0%", "25.6%"},
      {12345, "0.00E+00", "1.23E+04"},
      {0.00012345, "0.00E+00", "1.23E-04"},
      {12345, "0.00e-00", "1.23e04"},
      {12345, "00.00E+00", "12.35E+03"},
      {99999, "0.0E+0", "1.0E+5"},
      {0, "0.00E+00", "0.00E+00"},
      {5, "\"No.\"000", "No.005"},
      {5, "\\#0", "#5"},
      {5, "0;(0);zero", "5"},
      {-5, "0;(0);zero", "(5)"},
      {0, "0;(0);zero", "zero"},
      {-5, "0;;zero", "-5"},
      {-0.001, "0.00", "0.00"},
      {1e20, "0", "100000000000000000000"},
      {1234.5, "Fixed", "1234.50"},
      {1234.5, "standard", "1,234.50"},
      {0.5, "Percent", "50.00%"},
      {1234.5, "Scientific", "1.23E+03"},
      {0.1, "General Number", "0.1"},
      {0, "Yes/No", "No"},
      {-1, "True/False", "True"},
      {2, "On/Off", "On"},
  };
  // The value and the format are streamed into the failure message, so a failing row can be told
  // apart from the other rows in the table.
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(FormatNumber(c.value, U(c.format))), c.expected) << c.value << " " << c.format;
  }
}

// Each @ stands for one character. When the text is shorter, the missing places become blanks on
// the left, or on the right after "!". "&" drops them instead. ">" and "<" change the case. The
// section after ";" is used only for empty text. "あ" counts as one character, so "@@" pads it to "
// あ".
TEST(LocaleFormatTest, TextFormats) {
  struct Case {
    const char* text;
    const char* format;
    const char* expected;
  } cases[] = {
      {"a", "@@", " a"},
      {"ab", "@@", "ab"},
      {"abc", "@@", "abc"},
      {"a", "!@@", "a "},
      {"abc", "!@@", "abc"},
      {"a", "&&", "a"},
      {"12345", "@@@-@@", "123-45"},
      {"Ab", ">", "AB"},
      {"Ab", "<@@@", " ab"},
      {"", "@;\"none\"", "none"},
      {"x", "@;\"none\"", "x"},
      {"あ", "\"[\"@@\"]\"", "[ あ]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(FormatText(U(c.text), U(c.format))), c.expected) << c.text << " " << c.format;
  }
}

TEST(LocaleFormatTest, DateFormats) {
  // The optional from MakeDate is dereferenced directly, so these fields must make a valid date.
  const platform::DateTime moment = *platform::MakeDate(2005, 4, 11, 15, 5, 7);
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"yyyy/mm/dd", "2005/04/11"},
      {"YYYY/M/D", "2005/4/11"},
      {"yy-m-d", "05-4-11"},
      {"mm-dd-yyyy", "04-11-2005"},
      {"hh:nn:ss", "15:05:07"},
      {"h:mm:ss", "15:05:07"},
      {"mm:ss", "05:07"},
      {"h:m", "15:5"},
      {"hh:nn AM/PM", "03:05 PM"},
      {"h am/pm", "3 pm"},
      {"h A/P", "3 P"},
      {"AMPM h時", "午後 3時"},
      {"ddd dddd", "Mon Monday"},
      {"mmm mmmm", "Apr April"},
      {"aaa aaaa", "月 月曜日"},
      {"w ww q y", "2 16 2 101"},
      {"ggg e年", "平成 17年"},
      {"gg ee", "平 17"},
      {"gee.m.d", "H17.4.11"},
      {"yyyy\"年\"m\"月\"", "2005年4月"},
      {"\\d d", "d 11"},
      {"yyyy年m月d日(aaa)", "2005年4月11日(月)"},
  };
  // After an hour token, "mm" is read as minutes ("h:mm:ss" gives 15:05:07). Elsewhere it is read
  // as the month. "y" is the day of the year: 31+28+31+11 = 101. "ww" counts weeks from 1 January,
  // so 11 April falls in week 16.
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(FormatDate(moment, U(c.format))), c.expected) << c.format;
  }
  // The named and the whole-date tokens give the locale's texts.
  EXPECT_EQ(FormatDate(moment, u"ddddd"), platform::ShortDateText(moment));
  EXPECT_EQ(FormatDate(moment, u"dddddd"), platform::LongDateText(moment));
  EXPECT_EQ(FormatDate(moment, u"ttttt"), platform::TimeText(moment));
  EXPECT_EQ(FormatDate(moment, u"c"), platform::DateText(moment));
  EXPECT_EQ(FormatDate(moment, u"General Date"), platform::DateText(moment));
  EXPECT_EQ(FormatDate(moment, u"Long Date"), platform::LongDateText(moment));
  // Short Time gives the 24-hour "15:05" here. The other named formats above are compared with the
  // platform's texts instead.
  EXPECT_EQ(FormatDate(moment, u"Short Time"), u"15:05");
}

// The kind decides which formatter a format goes to. A quoted literal next to "0" still counts as
// a number. The named formats match whatever their case ("long date", "Currency").
TEST(LocaleFormatTest, KindsOfFormats) {
  struct Case {
    const char* format;
    FormatKind kind;
  } cases[] = {
      {"00", FormatKind::kNumber},       {"#,##0.00", FormatKind::kNumber},
      {"0.00E+00", FormatKind::kNumber}, {"Currency", FormatKind::kNumber},
      {"\"day\"0", FormatKind::kNumber}, {"@@", FormatKind::kText},
      {">", FormatKind::kText},          {"yyyy", FormatKind::kDate},
      {"hh:nn", FormatKind::kDate},      {"long date", FormatKind::kDate},
      {"aaaa", FormatKind::kDate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfFormat(U(c.format)), c.kind) << c.format;
  }
}

// Hue 240 gives the same colour as hue 0. Luminance 241 and hue -1 give no colour at all, not a
// clamped one.
TEST(ColourSpaceTest, HlsToRgb) {
  struct Case {
    int hue, luminance, saturation;
    std::optional<int32_t> rgb;
  } cases[] = {
      {0, 120, 240, 0x0000FF},  {80, 120, 240, 0x00FF00},  {160, 120, 240, 0xFF0000},
      {40, 120, 240, 0x00FFFF}, {0, 240, 0, 0xFFFFFF},     {0, 0, 0, 0x000000},
      {0, 120, 0, 0x808080},    {240, 120, 240, 0x0000FF}, {0, 241, 0, std::nullopt},
      {-1, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourFromHls(c.hue, c.luminance, c.saturation), c.rgb)
        << c.hue << "," << c.luminance << "," << c.saturation;
  }
}

// Reseeding with the same seed must repeat the same 1000 values, and each value must lie in [0,
// 1).
TEST(RandomTest, SeededSequencesRepeatAndStayBelowOne) {
  SeedRandom(42);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) first.push_back(NextRandom());
  SeedRandom(42);
  for (int i = 0; i < 1000; ++i) {
    const float r = NextRandom();
    EXPECT_EQ(r, first[i]);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
  // The generator's seed is shared by every caller of NextRandom. Reseeding from the clock keeps
  // later tests from getting the fixed sequence of seed 42.
  SeedRandomFromClock();
}

}  // namespace
}  // namespace wagora::testing
