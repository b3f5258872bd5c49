// The arguments a function handler reads: pieces as written, values, and their typed readings.
#include "engine/call_arguments.h"

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"
#include "values/number.h"

namespace wagora::testing {
namespace {

using CallArgumentsTest = EngineTest;

TEST_F(CallArgumentsTest, TypedReadingsOfValues) {
  CallArguments args(U("70000、-5、「abc」、、2.5、（1＋2）"));
  ASSERT_EQ(args.Count(), 6u);
  args.EvaluateFirst(5);
  EXPECT_EQ(args.Evaluated(), 5u);  // the sixth piece was not asked for
  struct Case {
    size_t index;
    std::optional<double> number;
    std::optional<int16_t> int16;
    std::optional<int32_t> int32;
  } cases[] = {
      {0, 70000, std::nullopt, 70000},                // beyond 16 bits only
      {1, -5, -5, -5},                                // a plain number
      {2, std::nullopt, std::nullopt, std::nullopt},  // no number
      {3, std::nullopt, std::nullopt, std::nullopt},  // empty
      {4, 2.5, 2, 2},                                 // rounded half to even
      {5, std::nullopt, std::nullopt, std::nullopt},  // not evaluated
      {9, std::nullopt, std::nullopt, std::nullopt},  // missing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(args.Number(c.index), c.number) << c.index;
    EXPECT_EQ(args.Int16(c.index), c.int16) << c.index;
    EXPECT_EQ(args.Int32(c.index), c.int32) << c.index;
  }
  // Slots read what is no number as 0 and report a number beyond their width.
  EXPECT_EQ(args.Short(2), 0);
  EXPECT_EQ(args.Integer(9), 0);
  EXPECT_EQ(args.Integer(0), 70000);
  EXPECT_THROW(args.Short(0), NumericOverflow);
  EXPECT_EQ(ToUtf8(args.Text(2)), "abc");
  EXPECT_EQ(ToUtf8(args.Text(9)), "");
}

TEST_F(CallArgumentsTest, WrittenAndEvaluatedOnRequest) {
  CallArguments args(U("「a,b」＆「c」,（2＋3）"));
  EXPECT_EQ(args.Count(), 2u);
  EXPECT_EQ(ToUtf8(args.Written(0)), "「a,b」＆「c」");
  EXPECT_EQ(ToUtf8(args.Written(2)), "");
  EXPECT_EQ(ToUtf8(args.Evaluate(1)), "5");
  EXPECT_EQ(ToUtf8(args.Evaluate(0)), "a,bc");
  EXPECT_EQ(ToUtf8(args.Evaluate(2)), "");
  EXPECT_EQ(args.Evaluated(), 0u);  // single requests keep nothing
  // A text that cuts into nothing but itself is one piece, the empty text included.
  CallArguments empty(U(""));
  EXPECT_EQ(empty.Count(), 1u);
  EXPECT_EQ(empty.EvaluateFirst(3).Evaluated(), 1u);
}

}  // namespace
}  // namespace wagora::testing
