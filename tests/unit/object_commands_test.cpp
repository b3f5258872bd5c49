// The executor's object commands: what it offers to the object layer as head, verb and argument,
// what each answer does to the statement, and that nothing is offered while no object exists.
#include "engine/api.h"
#include "gui/gui.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

struct Offer {
  std::string head, verb, argument;
};
std::vector<Offer> offers;
bool objectsExist = true;
ObjectCommandAnswer answer = ObjectCommandAnswer::kNoObject;

bool AnyObject() {
  return objectsExist;
}
ObjectCommandAnswer RunCommand(ustring_view head, ustring_view verb, ustring_view argument) {
  offers.push_back({ToUtf8(head), ToUtf8(verb), ToUtf8(argument)});
  return answer;
}

class ObjectCommandsTest : public EngineTest {
 protected:
  ObjectCommandsTest() {
    offers.clear();
    objectsExist = true;
    answer = ObjectCommandAnswer::kNoObject;
    SetObjectCommandHooks({AnyObject, RunCommand});
  }
  ~ObjectCommandsTest() override { SetObjectCommandHooks(gui::PluginCommandHooks()); }
};

TEST_F(ObjectCommandsTest, OffersTheHeadVerbAndArgument) {
  struct Case {
    const char* statement;
    const char* head;
    const char* verb;
    const char* argument;
  } cases[] = {
      // The object written in the verb: the verb is what follows its "の".
      {"メール1の送信", "メール1", "送信", ""},
      // The object before の in the statement: the argument is the rest of the を argument.
      {"メール1の「宛先」を設定", "メール1", "設定", "「宛先」"},
      // No の: the を argument is the head, as for any command.
      {"それを表示", "それ", "表示", ""},
      // こんにちは holds the particle に: its を argument is ちは.
      {"こんにちはを表示", "ちは", "表示", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    offers.clear();
    answer = ObjectCommandAnswer::kDone;
    RunScript(c.statement);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].head, c.head);
    EXPECT_EQ(offers[0].verb, c.verb);
    EXPECT_EQ(offers[0].argument, c.argument);
    // The object ran the command: nothing else did, and nothing was reported.
    EXPECT_TRUE(ui.boxes.empty());
    ui.boxes.clear();
  }
}

TEST_F(ObjectCommandsTest, AnswersDecideWhatTheStatementDoes) {
  // Not an object: the statement runs as written.
  answer = ObjectCommandAnswer::kNoObject;
  RunScript("「あ」を表示");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "あ");
  // An object that does not know the verb: the verb after its "の" is looked up.
  ui.boxes.clear();
  answer = ObjectCommandAnswer::kNotHandled;
  RunScript("オブジェクト1の表示");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "");
  ui.boxes.clear();
  RunScript("オブジェクト1の踊る");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find("踊る"), std::string::npos);
  EXPECT_EQ(ui.boxes[0].find("オブジェクト1"), std::string::npos);
}

TEST_F(ObjectCommandsTest, NothingIsOfferedWhileNoObjectExists) {
  objectsExist = false;
  RunScript("メール1の送信\nそれを表示");
  EXPECT_TRUE(offers.empty());
}

TEST_F(ObjectCommandsTest, ACachedStatementIsNotOfferedAgain) {
  answer = ObjectCommandAnswer::kNoObject;
  RunScript("3回繰り返す\n「あ」を表示\n繰り返し終わり");
  EXPECT_EQ(offers.size(), 1u);
  EXPECT_EQ(ui.boxes.size(), 3u);
}

}  // namespace
}  // namespace wagora::testing
