// Indexed access through a variable's derived indexes gives what reading the text would.
#include <gtest/gtest.h>

#include <random>

#include "tests/unit/test_support.h"
#include "values/tables.h"
#include "values/variables.h"

namespace wagora::testing {
namespace {

class DerivedIndexTest : public EngineTest {};

TEST_F(DerivedIndexTest, DictionaryStoresAndReadsMatchTheTextRules) {
  const std::vector<std::string> keys = {"a", "b", "a=b", "", "長い鍵", "c"};
  const std::vector<std::string> values = {"1", "x\r\ny", "=", "", "値=値", "{/n}"};
  std::mt19937 random(7);
  ustring expected;  // the dictionary text kept by the plain text rules
  for (int step = 0; step < 400; ++step) {
    const std::string& key = keys[random() % keys.size()];
    if (random() % 3 == 0) {
      // Now and then the whole value is replaced, which must drop what was derived from it.
      expected = DictionaryPut(DictionaryPut(u"", U("c"), U("0")), U("a"), U("9"));
      StoreVariable(u"辞", expected);
    } else {
      const std::string& value = values[random() % values.size()];
      expected = DictionaryPut(expected, U(key), U(value));
      StoreVariable(U("辞（「" + key + "」）"), U(value));
    }
    ASSERT_EQ(ToUtf8(ReadVariable(u"辞").value()), ToUtf8(expected)) << step;
    for (const std::string& probe : keys) {
      ASSERT_EQ(ToUtf8(ReadVariable(u"辞", U("「" + probe + "」")).value()),
                ToUtf8(DictionaryGet(expected, U(probe))))
          << step << " " << probe;
    }
  }
}

TEST_F(DerivedIndexTest, CellsReadAndAppendLikeTheRow) {
  StoreVariable(u"列", U("a、b，c"));
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"2").value()), "b");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"3").value()), "c");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"4").value()), "");
  // Appending to a row with other separators writes the row back with ",".
  StoreVariable(u"列（4）", u"d");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列").value()), "a,b,c,d");
  // Appending in place keeps cells escaped and readable.
  for (int i = 5; i <= 50; ++i) StoreVariable(U("列（" + std::to_string(i) + "）"), U("x,") + IntToText(i));
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"50").value()), "x,50");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"5").value()), "x,5");
  // A cell further than one past the end pads with empty cells.
  StoreVariable(u"列（53）", u"y");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"52").value()), "");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"53").value()), "y");
  // Replacing the value drops the cells that were derived from it.
  StoreVariable(u"列", u"p,q");
  EXPECT_EQ(ToUtf8(ReadVariable(u"列", u"2").value()), "q");
}

}  // namespace
}  // namespace wagora::testing
