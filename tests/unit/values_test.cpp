// Numbers as texts, argument lists, table cells, dictionaries, CSV and byte lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/unit/test_support.h"
#include "values/arguments.h"
#include "values/number.h"
#include "values/tables.h"

namespace wagora::testing {
namespace {

// ToNumber reads as much of a leading number as it can and ignores the rest. For example, "1.2.3"
// stops at the second point and gives 1.2. "12円" gives 12, and a bare "2E" drops the exponent
// mark. Spaces inside the number are skipped, so "1 2" is 12. Full-width digits, point and "ｅ"
// count as their half-width forms, and "&H" reads hexadecimal. A text with no digits at all
// ("abc", "", "-") gives 0.
TEST(NumberTest, ToNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},      {" -3.5 ", -3.5}, {"1e3", 1000}, {"12円", 12},       {"1 2", 12},
      {"３．５", 3.5}, {"abc", 0},       {"", 0},       {"-", 0},           {"&HFF", 255},
      {"1.2.3", 1.2},  {"+7", 7},        {"2E", 2},     {"１２ｅ２", 1200},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ToNumber(U(c.text)), c.value) << c.text;
  }
}

// Texts keep up to 15 significant digits: 1/3 becomes "0.333333333333333", while the 15-digit
// 123456789012345 stays plain. The exponent form carries a sign and at least two digits ("1E+20",
// "1.5E-07"). Negative zero is written as "0".
TEST(NumberTest, NumberToText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {3, "3"},
      {-3, "-3"},
      {0.5, "0.5"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345, "123456789012345"},
      {1e20, "1E+20"},
      {1.5e-7, "1.5E-07"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {100, "100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(NumberToText(c.value)), c.text);
  }
}

// Both tests need a whole number below 1e15 in size, so 999999999999999 passes and 1e15 fails. NaN
// and both infinities fail both. IsExactInteger differs from IsWholeUnder1e15 only in also
// refusing negative zero.
TEST(NumberTest, ExactIntegersAreWholeAndUnder1e15) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    bool whole;  // IsWholeUnder1e15
    bool exact;  // IsExactInteger
  } cases[] = {
      {0, true, true},      {-0.0, true, false},           {7, true, true},
      {-7, true, true},     {999999999999999, true, true}, {-999999999999999, true, true},
      {1e15, false, false}, {-1e15, false, false},         {0.5, false, false},
      {-2.5, false, false}, {1e300, false, false},         {inf, false, false},
      {-inf, false, false}, {std::nan(""), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWholeUnder1e15(c.value), c.whole) << c.value;
    EXPECT_EQ(IsExactInteger(c.value), c.exact) << c.value;
  }
}

// Halves go to the even neighbour: 2.5→2, 3.5→4, -2.5→-2. A value whose rounded result leaves the
// range gives an empty result. 32767.4 rounds to 32767 and fits; 32767.6 rounds to 32768 and does
// not.
TEST(NumberTest, IntegerConversionsRoundHalvesToEven) {
  EXPECT_EQ(ToInt16(2.5), 2);
  EXPECT_EQ(ToInt16(3.5), 4);
  EXPECT_EQ(ToInt16(-2.5), -2);
  EXPECT_EQ(ToInt16(32767.4), 32767);
  EXPECT_FALSE(ToInt16(32767.6));
  EXPECT_FALSE(ToInt32(3e9));
}

// Pieces split at ",", "、" or "，" unless the separator is inside 「」 or full-width parentheses.
// ASCII parentheses give no such protection, as the "左(x,1),2" case shows. A trailing comma leaves
// an empty last piece, and an empty text is one empty piece.
TEST(ArgumentsTest, Pieces) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,b", {"a", "b"}},
      {"「a,b」,c", {"「a,b」", "c"}},
      {",a", {",a"}},  // a comma in the first position never separates
      {"a,", {"a", ""}},
      {"a、b，c", {"a", "b", "c"}},
      {"左（x,1）,2", {"左（x,1）", "2"}},
      {"左(x,1),2", {"左(x", "1)", "2"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    for (const auto& piece : CutArguments(U(c.text))) pieces.push_back(ToUtf8(piece));
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
  // Pieces are cut from the text as written: a "、" that does not separate stays.
  EXPECT_EQ(ToUtf8(CutArguments(U("「a、b」、c"))[0]), "「a、b」");
}

// Each separator and CR LF becomes its own brace escape, and UnescapeCell reverses them. A numeric
// text such as "1.5" is left as it is. SplitCells splits at all three separators and unescapes
// each cell.
TEST(TablesTest, CellEscapes) {
  EXPECT_EQ(ToUtf8(EscapeCell(U("a,b、c，d\r\ne"))), "a{**}b{//}c{*/}d{*n}e");
  EXPECT_EQ(ToUtf8(UnescapeCell(U("a{**}b{//}c{*/}d{*n}e"))), "a,b、c，d\r\ne");
  EXPECT_EQ(ToUtf8(EscapeCell(U("1.5"))), "1.5");
  EXPECT_EQ(ToUtf8(JoinCells({U("a,b"), U("2")}, u",")), "a{**}b,2");
  std::vector<std::string> cells;
  for (const auto& cell : SplitCells(U("a{**}b、2，c"))) cells.push_back(ToUtf8(cell));
  EXPECT_EQ(cells, (std::vector<std::string>{"a,b", "2", "c"}));
}

// Cells made of escape pieces, separators and line-break halves, against the escapes done the
// plain way: one replacement after another, and a number left as it is.
TEST(TablesTest, CellEscapesMatchPlainReplacements) {
  // The reference replaces one escape after another in this fixed order. The real functions must
  // agree with it on every random mix, including mixes where stray "{", "*" or "}" pieces join
  // into an escape.
  const auto plainUnescape = [](ustring_view text) {
    ustring out = ReplaceAll(text, u"{//}", u"、");
    out = ReplaceAll(out, u"{**}", u",");
    out = ReplaceAll(out, u"{*/}", u"，");
    return ReplaceAll(out, u"{*n}", u"\r\n");
  };
  const auto plainEscape = [](ustring_view text) {
    if (IsNumericLiteral(text)) return ustring(text);
    ustring out = ReplaceAll(ReplaceAll(text, u"、", u"{//}"), u",", u"{**}");
    return ReplaceAll(ReplaceAll(out, u"，", u"{*/}"), u"\r\n", u"{*n}");
  };
  const ustring pieces[] = {u"{", u"}",  u"/",  u"*",  u"n",  u"{//}", u"{**}", u"{*/}", u"{*n}",
                            u",", u"、", u"，", u"\r", u"\n", u"1",    u"-2.5", u"a",    u" "};
  // A fixed seed makes every run draw the same 4000 rounds, so a failing cell can be reproduced.
  std::mt19937 random(31);
  for (int round = 0; round < 4000; ++round) {
    // Each round draws 1 to 3 cells, each made of 0 to 6 random pieces.
    std::vector<ustring> cells(1 + random() % 3);
    for (ustring& cell : cells) {
      for (size_t n = random() % 7; n > 0; --n) cell += pieces[random() % std::size(pieces)];
    }
    for (const ustring& cell : cells) {
      EXPECT_EQ(UnescapeCell(cell), plainUnescape(cell)) << ToUtf8(cell);
      EXPECT_EQ(EscapeCell(cell), plainEscape(cell)) << ToUtf8(cell);
    }
    // The reference join escapes each cell before adding the "," separators, so a cell's own
    // commas never read as separators.
    ustring joined;
    for (size_t i = 0; i < cells.size(); ++i)
      joined += (i > 0 ? u"," : u"") + plainEscape(cells[i]);
    EXPECT_EQ(JoinCells(cells, u","), joined);
  }
}

// DictionaryPut keeps "key=value" lines joined by CR LF and replaces an existing key in place. A
// line break inside a value is stored as {/n}. DictionaryGet matches the whole key exactly, so
// "ab" and "xb" do not match "b". When a key appears twice, it returns the first value.
TEST(TablesTest, Dictionaries) {
  ustring d;
  d = DictionaryPut(d, u"a", u"1");
  EXPECT_EQ(ToUtf8(d), "a=1");
  d = DictionaryPut(d, u"b", U("x\r\ny"));
  EXPECT_EQ(ToUtf8(d), "a=1\r\nb=x{/n}y");
  d = DictionaryPut(d, u"a", u"2");
  EXPECT_EQ(ToUtf8(d), "a=2\r\nb=x{/n}y");
  d = DictionaryPut(d, u"b", u"3");
  EXPECT_EQ(ToUtf8(d), "a=2\r\nb=3");
  EXPECT_EQ(ToUtf8(DictionaryGet(U("ab=1\r\nb=2"), u"b")), "2");
  EXPECT_EQ(ToUtf8(DictionaryGet(U("xb=1"), u"b")), "");
  EXPECT_EQ(ToUtf8(DictionaryGet(U("b=1\r\nb=2"), u"b")), "1");
  EXPECT_EQ(ToUtf8(DictionaryGet(U("B=1"), u"b")), "");  // keys compare exactly
  EXPECT_EQ(ToUtf8(DictionaryGet(U("a=x{/n}y"), u"a")), "x\r\ny");
}

// CsvToTable drops the quotes and escapes a quoted comma as {**}. In the reverse direction,
// numeric fields stay bare and text fields are quoted, so "c" gains quotes while 1, 2 and 3 do
// not.
TEST(TablesTest, CsvBothWays) {
  EXPECT_EQ(ToUtf8(CsvToTable(U("1,\"a,b\",c\r\n2,x,\"y\""))), "1,a{**}b,c\r\n2,x,y");
  // A quoted field that ends a line does not leave the next line inside quotes.
  EXPECT_EQ(ToUtf8(CsvToTable(U("1,\"a,b\"\r\n2,c"))), "1,a{**}b\r\n2,c");
  EXPECT_EQ(ToUtf8(TableToCsv(U("1,a{**}b,c\r\n2,3"))), "1,\"a,b\",\"c\"\r\n2,3");
}

// Each byte is written as its unsigned value (0xFF→255). Both "," and "、" separate entries. In
// this case the non-number "x" and the out-of-range 256 each end up as a 0 byte.
TEST(TablesTest, ByteLists) {
  EXPECT_EQ(ToUtf8(BytesToByteList(std::string("Hi\xFF", 3))), "72,105,255");
  EXPECT_EQ(ByteListToBytes(U("72、105,x,256")), std::string("Hi\0\0", 4));
}

}  // namespace
}  // namespace wagora::testing
