// Preparation: records per line, classification, block depths and the procedure table.
#include "prepare/prepare.h"

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

// Fixture for the preparation tests; its ui records each message box raised while text is prepared
// or analysed, which the bracket and block tests read through ui.boxes.
class PrepareTest : public EngineTest {};

// The cases show where classification draws its lines. "点数は10" with no separator after は stays a
// command. "もし" becomes an if only when followed by "、". Text inside 「」 never splits on は or 。.
// Empty text gives a command with an empty verb and object.
TEST_F(PrepareTest, Kinds) {
  struct Case {
    const char* text;
    int kind;
    const char* verb;
    const char* object;
  } cases[] = {
      {"点数は、10", kKindAssignVariable, "点数", "10"},
      {"点数＝10", kKindAssignVariable, "点数", "10"},
      {"点数=10", kKindAssignVariable, "点数", "10"},
      {"点数は 10", kKindAssignVariable, "点数", "10"},
      {"点数は10", kKindCommand, "点数は10", ""},
      {"ボタン1の内容は、「x」", kKindAssignProperty, "ボタン1の内容", "「x」"},
      {"色は、赤", kKindAssignSetting, "色", "赤"},
      {"「ABCは、D」を表示", kKindCommand, "表示", "「ABCは、D」"},
      {"Aは、「x」を表示", kKindCommand, "表示", "Aは、「x」"},
      {"もし、A＝1なら「x」を表示", kKindIf, "もし", "A＝1なら「x」を表示"},
      {"もしA＝1なら「x」を表示", kKindCommand, "表示", "もしA＝1なら「x」"},
      {"「a」を表示。「b」を表示", kKindChain, "", ""},
      {"「a。b」を表示", kKindCommand, "表示", "「a。b」"},
      {"手順は　計算（a、b）", kKindProcedureHeader, "", ""},
      {"終わり", kKindProcedureEnd, "", ""},
      {"ここ：", kKindLabel, "", ""},
      {"", kKindCommand, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each text is classified on its own, so no line joining or bracket check takes part here.
    const StatementRecord record = Classify(U(c.text));
    EXPECT_EQ(record.Kind, c.kind);
    EXPECT_EQ(ToUtf8(record.Verb), c.verb);
    EXPECT_EQ(ToUtf8(record.Object), c.object);
  }
}

TEST_F(PrepareTest, SettingAssignmentIsBoundToItsHandler) {
  const StatementRecord record = Classify(U("エラーは、続ける"));
  EXPECT_EQ(record.Kind, kKindAssignSetting);
  EXPECT_NE(record.Handler, nullptr);
}

TEST_F(PrepareTest, OneRecordPerLineAndJoinedStatementsOnTheirFirstLine) {
  const auto records = Prepare(U("「一」を表示\r\n「二」、\r\n「三」、\r\n表示\r\n「五」を表示"));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(ToUtf8(records[1].Text), "「二」、「三」、表示");
  EXPECT_TRUE(records[2].Text.empty());
  EXPECT_TRUE(records[3].Text.empty());
  EXPECT_EQ(ToUtf8(records[4].Text), "「五」を表示");
}

// Only CRLF ends a line. The lone "\n" stays inside the first record, so three visual lines give
// two records.
TEST_F(PrepareTest, LoneLineFeedsDoNotSplit) {
  const auto records = Prepare(U("「あ」を表示\n「い」を表示\r\n「う」を表示"));
  ASSERT_EQ(records.size(), 2u);
}

TEST_F(PrepareTest, BracketMismatchStopsJoining) {
  const auto records = Prepare(U("「a」を表示 ’x\r\n（（ ’c\r\n 「b」を表示 ’y"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(ToUtf8(records[0].Text), "「a」を表示");
  EXPECT_EQ(ToUtf8(records[1].Text), "（（ ’c");
  EXPECT_EQ(ToUtf8(records[2].Text), " 「b」を表示 ’y");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "）が2ヶ所不足しています\r\n［2行目 エラー番号0］");
}

TEST_F(PrepareTest, BracketCountingAndLiterals) {
  struct Case {
    const char* line;
    const char* message;  // "" when balanced
  } cases[] = {
      {"「（」を表示", ""},
      {"（（）", "）が1ヶ所不足しています"},
      {"（））", "（が1ヶ所不足しています"},
      {"(1＋2)を表示", ""},
      // ASCII brackets before a full-width one of the same direction are not counted.
      {"(（）", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Cleared for each case so that a balanced line is not blamed for the message of an earlier
    // one.
    ui.boxes.clear();
    Prepare(U(c.line));
    if (*c.message) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      // Only the start of the box is compared, because the full text also carries the line and
      // error number suffix seen in the previous test.
      EXPECT_EQ(ui.boxes[0].substr(0, std::string(c.message).size()), c.message);
    } else {
      EXPECT_TRUE(ui.boxes.empty());
    }
  }
}

// Builds a unit from individually classified lines, skipping Prepare's joining, then returns the
// depths AnalyseBlocks stored per statement.
std::vector<int> Depths(const std::vector<std::string>& lines, RecordingWindowSystem& ui) {
  ProgramUnit unit;
  for (const auto& line : lines) unit.Statements.push_back(Classify(U(line)));
  AnalyseBlocks(unit);
  return std::vector<int>(unit.BlockDepth.begin(), unit.BlockDepth.end());
}

// A header keeps the depth of its surroundings, and its body and end line sit one deeper. For
// example, the inner "もし、B＝1なら" is at 1, "y" at 2, and its "もし終わり" also at 2.
TEST_F(PrepareTest, BlockDepths) {
  EXPECT_EQ(
      Depths({"もし、A＝1なら", "x", "もし、B＝1なら", "y", "もし終わり", "z", "もし終わり", "w"},
             ui),
      (std::vector<int>{0, 1, 1, 2, 2, 1, 1, 0}));
  EXPECT_TRUE(ui.boxes.empty());
  // A header without a separator counts as a block header too.
  EXPECT_EQ(Depths({"もしA＝1なら", "x", "もし終わり"}, ui), (std::vector<int>{0, 1, 1}));
  // An unmatched end at the top level gets depth 1 and ends the analysis.
  EXPECT_EQ(Depths({"x", "もし終わり", "もし、A＝1なら", "y"}, ui), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PrepareTest, MissingBlockEndIsReportedOnceForTheInnermostHeader) {
  EXPECT_EQ(Depths({"もし、A＝1なら", "x", "もし、B＝1なら", "y", "z"}, ui),
            (std::vector<int>{0, 1, 0, 1, 1}));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "「もし終わり」がありません。\r\n［3行目 エラー番号24］");
}

// The header marked "!" is found under its bare name but keeps "!" in Name. Its parameters are
// stored comma-separated, and Body 1 is the index of the statement after the header. The name
// "半角(x)" with ASCII brackets is registered whole, brackets included.
TEST_F(PrepareTest, ProcedureTable) {
  ProgramUnit unit;
  unit.Statements =
      Prepare(U("手順は　!交換（a、b）\r\n終わり\r\n手順は　計算\r\n終わり\r\n"
                "手順は　計算\r\n終わり\r\n手順は　半角(x)\r\n終わり"));
  CommandTableType procedures;
  RegisterProcedures(unit, 0, procedures);
  const xxCmdData* swap = procedures.Find(u"交換");
  ASSERT_NE(swap, nullptr);
  EXPECT_EQ(ToUtf8(swap->Name), "!交換");
  EXPECT_EQ(ToUtf8(swap->Value), "a,b");
  EXPECT_EQ(swap->Body, 1);
  const xxCmdData* calc = procedures.Find(u"計算");
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->Body, 5);  // the later header replaces the earlier one
  EXPECT_NE(procedures.Find(U("半角(x)")), nullptr);
  EXPECT_EQ(procedures.Find(U("半角")), nullptr);
}

}  // namespace
}  // namespace wagora::testing
