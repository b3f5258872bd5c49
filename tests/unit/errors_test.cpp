// Error messages, their location line, and the protection check.
#include "engine/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "base/resources.h"
#include "platform/settings_store.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

class ErrorsTest : public EngineTest {};

TEST_F(ErrorsTest, MessageTable) {
  EXPECT_EQ(ToUtf8(MessageText(1)), "知らない命令です。\\n命令が正しいか確認してください。\\n%1");
  EXPECT_TRUE(StartsWith(MessageText(21), U("\"、\"か\"，\"の数が足りません。\\n")));
  EXPECT_NE(MessageText(204).find(U("「\\」")), ustring::npos);
  EXPECT_TRUE(StartsWith(MessageText(99), U("保護機能が有効です。")));
  EXPECT_EQ(ToUtf8(MessageText(13)), "");
}

// The numbers of the message table, read from the table itself.
std::set<int> MessageTableNumbers() {
  std::set<int> numbers;
  const std::string table = ToUtf8(ResourceTableText(106));
  size_t begin = 0;
  while (begin < table.size()) {
    size_t end = table.find('\n', begin);
    if (end == std::string::npos) end = table.size();
    const std::string line = table.substr(begin, end - begin);
    const size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0)
      numbers.insert(std::stoi(line.substr(0, equals)));
    begin = end + 1;
  }
  return numbers;
}

TEST(ErrorCatalogue, EveryEntryHasATextAndEveryTableMessageAName) {
  const std::set<int> tableNumbers = MessageTableNumbers();
  ASSERT_FALSE(tableNumbers.empty());
  std::set<int> named;
  for (const ErrorEntry& entry : kErrorCatalogue) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(&CatalogueEntry(entry.id), &entry);
    EXPECT_FALSE(CatalogueText(entry.id).empty());
    if (entry.ownText.empty()) {
      EXPECT_TRUE(tableNumbers.count(entry.number)) << "not in the message table";
      named.insert(entry.number);
    } else {
      // A table number would show the user a number whose table text says something else.
      EXPECT_FALSE(tableNumbers.count(entry.number))
          << "the runtime's own text under a table number";
    }
  }
  for (int number : tableNumbers) {
    EXPECT_TRUE(named.count(number)) << "message " << number << " has no name";
  }
}

TEST(ErrorCatalogue, NoTwoEntriesShareANumberThatIsNotDeclaredShared) {
  std::map<int, std::string> firstName;
  for (const ErrorEntry& entry : kErrorCatalogue) {
    const auto [it, fresh] = firstName.emplace(entry.number, std::string(entry.name));
    const bool shared = std::find(std::begin(kSharedNumbers), std::end(kSharedNumbers),
                                  entry.number) != std::end(kSharedNumbers);
    EXPECT_TRUE(fresh || shared) << entry.name << " has the number of " << it->second;
  }
}

TEST_F(ErrorsTest, CatalogueMessagesShowTheirNumbers) {
  struct Case {
    ErrorId id;
    const char* shown;  // the box text up to the location line
    const char* number;
  } cases[] = {
      {ErrorId::UnknownCommand, "知らない命令です。\r\n命令が正しいか確認してください。\r\nx", "1"},
      {ErrorId::LoopSyntax, "「もし」または「繰り返せ」の文法が正しくありません。", "91"},
      {ErrorId::ChannelNotEnabled, "Wagoraプログラム間通信が有効ではありません。", "90"},
      // A few keep the number of the error shown before them: here 90, of the case above.
      {ErrorId::PluginNameInUse, "すでに同じ名前が利用されています。\r\nx", "90"},
      {ErrorId::SystemKeyProtected, "このキーはシステムに影響を及ぼすため削除できません。\r\nx",
       "0"},
  };
  engine.RunState = kRunning;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ui.boxes.clear();
    ShowCatalogueError(c.id, kIconError, u"x");
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& box = ui.boxes[0];
    EXPECT_EQ(box.substr(0, box.find("\r\n［")), c.shown);
    EXPECT_EQ(box.substr(box.find("エラー番号")), std::string("エラー番号") + c.number + "］");
  }
}

TEST_F(ErrorsTest, ResourceLookupTakesTheFirstExactKey) {
  EXPECT_EQ(LookupResourceNumber(205, u"いいえ"), 7);
  EXPECT_EQ(LookupResourceNumber(205, u"OK"), 1);
  EXPECT_EQ(LookupResourceNumber(205, u"ok"), -1);
  EXPECT_EQ(LookupResourceNumber(205, u"はい"), 6);
  EXPECT_EQ(ToUtf8(LookupResourceTable(205, u"none")), "");
  EXPECT_EQ(ToUtf8(LookupResourceTable(999, u"x")), "");
}

TEST_F(ErrorsTest, LocationLineAndPackagedForm) {
  RunScript("「a」を表示\nふが");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1],
            "知らない命令です。\r\n命令が正しいか確認してください。\r\nふが\r\n［test.wgt 2行目 "
            "エラー番号1］");
  EXPECT_EQ(ui.styles[1], kIconInformation | platform::kButtonsOkCancel);
  EXPECT_EQ(ToUtf8(engine.ErrorInfo.Word), "ふが");
  EXPECT_EQ(engine.ErrorInfo.Line, 2);

  ui.boxes.clear();
  engine.RunMode = kRunModePackaged;
  RunScript("ふが");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "知らない命令です。\r\n命令が正しいか確認してください。\r\nふが");
}

TEST_F(ErrorsTest, CancelStopsAndSilencesLaterErrors) {
  ui.answers = {platform::kAnswerCancel};
  RunScript("ふが\nほげ");
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(engine.RunState, kCancelled);
  ShowCatalogueError(ErrorId::UnknownCommand, kIconInformation, u"x");
  EXPECT_EQ(ui.boxes.size(), 1u);
  // The next run starts afresh.
  RunScript("ふが");
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(engine.RunState, kIdle);
}

TEST_F(ErrorsTest, ProtectionSettingDecoding) {
  struct Case {
    const char* setting;
    bool valid;
    std::array<bool, 4> flags;
  } cases[] = {
      {"", true, {false, false, false, false}},
      {"0", true, {false, false, false, false}},
      {"1", false, {false, false, false, false}},
      {"02", false, {false, false, false, false}},
      {"1125", true, {false, true, true, false}},
      {"0x5", true, {true, false, false, false}},  // a non-digit repeats the previous digit (0)
      {"0135", true, {false, true, false, true}},
      {"1965", true, {false, false, false, false}},  // 9 marks nothing but counts in the sum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::array<bool, 4> flags{};
    EXPECT_EQ(DecodeProtectionSetting(U(c.setting), flags), c.valid);
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(ErrorsTest, CorruptProtectionSettingIsReportedAndTheRunGoesOn) {
  ASSERT_TRUE(
      platform::WriteRegistryValue(u"HKEY_CURRENT_USER\\Software\\Wagoto\\Secure", u"Key", u"1"));
  RunScript("「続く」を表示");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].substr(0, ui.boxes[0].find("\r\n")), "保護機能の設定が壊れています。");
  EXPECT_EQ(ui.boxes[1], "続く");
}

TEST_F(ErrorsTest, ConfirmProtected) {
  engine.CurrentStatement.Text = U("「a」を保存");
  engine.ProtectionFlags = {false, true, false, false};
  EXPECT_TRUE(ConfirmProtected(kProtectRegistry));
  EXPECT_TRUE(ConfirmProtected(kProtectExternal));
  engine.RunState = kRunning;
  EXPECT_FALSE(ConfirmProtected(kProtectFiles));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].substr(0, ui.boxes[0].find("［")),
            "保護機能が有効です。現在の設定では、以下の命令を実行できません。\r\n「a」を保存\r\n");

  // With the ask flag the user decides.
  engine.ProtectionFlags = {true, true, true, true};
  EXPECT_TRUE(ConfirmProtected(kProtectExternal));
  ui.answers = {platform::kAnswerNo, platform::kAnswerYes};
  EXPECT_FALSE(ConfirmProtected(kProtectSystem));
  EXPECT_TRUE(ConfirmProtected(kProtectSystem));
  EXPECT_EQ(ui.boxes[1], "次の命令を実行しますか？\rこの命令を実行しますか？\r「a」を保存");
  EXPECT_EQ(ui.styles[1], platform::kButtonsYesNo | kIconWarning);
}

}  // namespace
}  // namespace wagora::testing
