// Unit tests for code page 932 conversion: the Microsoft mapping, code choice and damaged input.
#include "encoding/cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/text.h"

namespace wagora {
namespace {

constexpr char16_t kMiddleDot = u'\u30FB';

std::string Hex(uint16_t code) {
  char buffer[8];
  snprintf(buffer, sizeof buffer, "%04X", code);
  return buffer;
}

// Codes whose character encodes back to the same code.
TEST(Cp932Mapping, RoundTripCodes) {
  struct Case {
    uint16_t code;
    char16_t ch;
  };
  const Case kCases[] = {
      // ASCII, with backslash and tilde where ASCII has them (no yen sign, no overline).
      {0x41, u'A'},
      {0x5C, u'\\'},
      {0x7E, u'~'},
      // Single bytes Windows passes through.
      {0x80, u'\u0080'},
      {0xA0, u'\uF8F0'},
      {0xFD, u'\uF8F1'},
      {0xFE, u'\uF8F2'},
      {0xFF, u'\uF8F3'},
      // Half-width katakana.
      {0xA1, u'\uFF61'},
      {0xB6, u'\uFF76'},
      {0xDF, u'\uFF9F'},
      // JIS X 0208 rows, with the Microsoft choices for the disputed symbols.
      {0x8145, u'\u30FB'},
      {0x815C, u'\u2015'},
      {0x815F, u'\uFF3C'},
      {0x8160, u'\uFF5E'},
      {0x8161, u'\u2225'},
      {0x817C, u'\uFF0D'},
      {0x8181, u'\uFF1D'},
      {0x82A0, u'\u3042'},
      {0x835C, u'\u30BD'},  // The trail byte is a backslash.
      {0x889F, u'\u4E9C'},
      {0xEAA4, u'\u7199'},
      // NEC row 13.
      {0x8740, u'\u2460'},
      {0x8754, u'\u2160'},
      {0x8782, u'\u2116'},
      {0x8784, u'\u2121'},
      // User-defined area.
      {0xF040, u'\uE000'},
      {0xF9FC, u'\uE757'},
      // IBM extensions.
      {0xFA40, u'\u2170'},
      {0xFA55, u'\uFFE4'},
      {0xFA56, u'\uFF07'},
      {0xFA57, u'\uFF02'},
      {0xFA5C, u'\u7E8A'},
      {0xFC4B, u'\u9ED1'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Hex(c.code));
    EXPECT_EQ(Cp932CharOf(c.code), c.ch);
    EXPECT_EQ(Cp932CodeOf(c.ch), c.code);
  }
}

// Characters with several codes (NEC row 13, NEC-selected IBM rows, IBM extensions): every code
// decodes, and encoding picks the code Windows picks.
TEST(Cp932Mapping, DuplicateCodesEncodeToWindowsChoice) {
  struct Case {
    uint16_t code;
    char16_t ch;
    uint16_t chosen;
  };
  const Case kCases[] = {
      // JIS X 0208 wins over NEC row 13 and the IBM extensions.
      {0x879A, u'\u2235', 0x81E6},
      {0xFA5B, u'\u2235', 0x81E6},
      {0x8790, u'\u2252', 0x81E0},
      {0x8791, u'\u2261', 0x81DF},
      {0x8792, u'\u222B', 0x81E7},
      {0x8795, u'\u221A', 0x81E3},
      {0x8796, u'\u22A5', 0x81DB},
      {0x8797, u'\u2220', 0x81DA},
      {0x879B, u'\u2229', 0x81BF},
      {0x879C, u'\u222A', 0x81BE},
      {0xEEF9, u'\uFFE2', 0x81CA},
      {0xFA54, u'\uFFE2', 0x81CA},
      // NEC row 13 wins over the IBM extensions.
      {0xFA4A, u'\u2160', 0x8754},
      {0xFA59, u'\u2116', 0x8782},
      {0xFA5A, u'\u2121', 0x8784},
      // The IBM extensions win over the NEC-selected IBM rows.
      {0xEEEF, u'\u2170', 0xFA40},
      {0xED40, u'\u7E8A', 0xFA5C},
      {0xEEEC, u'\u9ED1', 0xFC4B},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Hex(c.code));
    EXPECT_EQ(Cp932CharOf(c.code), c.ch);
    EXPECT_EQ(Cp932CodeOf(c.ch), c.chosen);
  }
}

TEST(Cp932Mapping, OneWayAndUnencodableCharacters) {
  struct Case {
    char16_t ch;
    uint16_t code;
  };
  const Case kCases[] = {
      {u'\u00A5', 0x5C},
      {u'\u203E', 0x7E},
      {u'\u2014', 0x815C},
      {u'\u301C', 0x8160},
      {u'\u2016', 0x8161},
      {u'\u2212', 0x817C},
      {u'\u00A2', 0x8191},
      {u'\u00AC', 0x81CA},
      // Outside the code page.
      {u'\u00E9', 0x3F},
      {u'\u00A6', 0x3F},
      {u'\u20AC', 0x3F},
      {u'\u0081', 0x3F},
      {u'\uE758', 0x3F},
      {u'\uF8F4', 0x3F},
      {u'\uFFFF', 0x3F},
      {u'\xD800', 0x3F},
      {u'\xDFFF', 0x3F},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Hex(c.ch));
    EXPECT_EQ(Cp932CodeOf(c.ch), c.code);
  }
}

TEST(Cp932Mapping, CodesThatAreNoCharacter) {
  struct Case {
    uint16_t code;
    char16_t ch;
  };
  const Case kCases[] = {
      // Lone lead bytes.
      {0x81, u'?'},
      {0xFC, u'?'},
      // A lead byte with an impossible trail byte.
      {0x8120, u'?'},
      {0x817F, u'?'},
      {0x81FD, u'?'},
      // Unassigned pairs, in assigned and empty rows.
      {0x81AD, kMiddleDot},
      {0x8540, kMiddleDot},
      {0xEB40, kMiddleDot},
      {0xFCFC, kMiddleDot},
      // No lead byte at all.
      {0x4142, kMiddleDot},
      {0xA1A1, kMiddleDot},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Hex(c.code));
    EXPECT_EQ(Cp932CharOf(c.code), c.ch);
  }
}

TEST(Cp932Mapping, LeadBytes) {
  struct Case {
    unsigned char byte;
    bool lead;
  };
  const Case kCases[] = {
      {0x00, false}, {0x40, false}, {0x7F, false}, {0x80, false}, {0x81, true}, {0x85, true},
      {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xE0, true}, {0xEB, true},
      {0xF0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
  };
  for (const Case& c : kCases) EXPECT_EQ(IsCp932LeadByte(c.byte), c.lead) << Hex(c.byte);
}

// Every defined code's character encodes to a code of that same character, so nothing
// defined is lost or swapped on the way back.
TEST(Cp932Mapping, EveryDefinedCodeSurvivesEncoding) {
  for (int code = 0; code < 0x10000; ++code) {
    if (code >= 0x100 && !IsCp932LeadByte(code >> 8)) continue;
    char16_t ch = Cp932CharOf(code);
    if (ch == u'?' || (ch == kMiddleDot && code != 0x8145)) continue;
    ASSERT_EQ(Cp932CharOf(Cp932CodeOf(ch)), ch) << Hex(code);
  }
}

TEST(Cp932Text, EncodeAndDecode) {
  struct Case {
    ustring text;
    std::string bytes;
  };
  const Case kCases[] = {
      {u"", ""},
      {u"abc\r\n", "abc\r\n"},
      {ustring(u"a\0b", 3), std::string("a\0b", 3)},
      {u"C:\\x~", "C:\\x~"},
      {u"\u6F22\u5B57\uFF76\uFF85", "\x8A\xBF\x8E\x9A\xB6\xC5"},
      {u"\u30BD\\", "\x83\x5C\\"},
      {u"\u2460\uFF5E\uFF3C\u2170\u7E8A", "\x87\x40\x81\x60\x81\x5F\xFA\x40\xFA\x5C"},
      {u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", "\x80\xA0\xFD\xFE\xFF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(EncodeCp932(c.text), c.bytes);
    EXPECT_EQ(DecodeCp932(c.bytes), c.text);
  }
}

TEST(Cp932Text, EncodeWritesQuestionMarks) {
  struct Case {
    ustring text;
    std::string bytes;
  };
  const Case kCases[] = {
      {u"caf\u00E9 \u20AC1", "caf? ?1"},
      {u"\u00A5100", "\\100"},
      {u"a\U0001F600b", "a?b"},  // One character beyond the BMP, one mark.
      {u"\U00020B9F", "?"},
      {ustring{u'\xD800', u'x'}, "?x"},  // Lone surrogates.
      {ustring{u'\xDC00', u'\xD800'}, "??"},
      {ustring{u'\xD800', u'\xD800', u'\xDC00'}, "??"},
      {ustring{u'x', u'\xD800'}, "x?"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(EncodeCp932(c.text), c.bytes);
  }
}

TEST(Cp932Text, DecodeDamagedInput) {
  struct Case {
    std::string bytes;
    ustring text;
  };
  const Case kCases[] = {
      {"\x81", u"?"},  // Cut off at the end.
      {"A\x82\xA0\x88", u"A\u3042?"},
      {"\x81 x", u"? x"},  // The next byte is read on its own.
      {"\x81\x7F", u"?\x7F"},
      {"\x81\x3F", u"??"},
      {"\x82\xFD", u"?\uF8F1"},
      {std::string("\x81\0", 2), ustring(u"?\0", 2)},
      {"\x81\x82\x82", u"\u2260?"},           // A lead byte can be a trail byte.
      {"\x81\xAD\x85\x40", u"\u30FB\u30FB"},  // Undefined pairs keep both bytes.
      {"\xEB\x9F\xEF\xFC.", u"\u30FB\u30FB."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(DecodeCp932(c.bytes), c.text);
  }
}

// Every two-byte input decodes to one character exactly when it is a lead byte followed by a
// trail byte; otherwise each byte decodes as it would alone, so no byte is swallowed.
TEST(Cp932Text, DecodeEveryTwoBytes) {
  for (int first = 0; first < 0x100; ++first) {
    for (int second = 0; second < 0x100; ++second) {
      std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      ustring text = DecodeCp932(bytes);
      bool pair = IsCp932LeadByte(first) && second >= 0x40 && second <= 0xFC && second != 0x7F;
      ASSERT_EQ(text.size(), pair ? 1u : 2u) << Hex(first << 8 | second);
      if (pair) {
        ASSERT_EQ(text[0], Cp932CharOf(first << 8 | second));
      } else {
        ASSERT_EQ(text[0], DecodeCp932(bytes.substr(0, 1))[0]);
        ASSERT_EQ(text[1], DecodeCp932(bytes.substr(1))[0]);
      }
    }
  }
}

}  // namespace
}  // namespace wagora
