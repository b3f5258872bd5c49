// System functions and general commands that need a desktop or stored settings: key state,
// window titles, key sending, the settings reader and the channel of a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/channel.h"
#include "encoding/cp932.h"
#include "platform/channel_files.h"
#include "platform/settings_store.h"
#include "tests/unit/test_support.h"
#include "values/profile_file.h"
#include "values/tables.h"

namespace wagora::testing {
namespace {

// Fixture that runs scripts against the recording ui of EngineTest.
class SystemTest : public EngineTest {
 protected:
  // Runs a script and answers what its boxes showed.
  std::vector<std::string> Shown(const std::string& program) {
    // Cleared first so the answer holds only the boxes of this run.
    ui.boxes.clear();
    RunScript(program);
    return ui.boxes;
  }
};

TEST_F(SystemTest, KeyStateWithModifiers) {
  // With 'A', 16 and 13 held down, "A" with シフト reads 1, but with シフト and コントロール it reads 0. An
  // unknown modifier word leaves the result at 1. 13 and 改行 both read 1, while lowercase "a" and
  // オルト both read 0.
  ui.keysDown = {'A', 16, 13};
  EXPECT_EQ(Shown("キー状態（「A」）を表示\n"
                  "キー状態（「A」,「シフト」）を表示\n"
                  "キー状態（「A」,「シフト　コントロール」）を表示\n"
                  "キー状態（「A」,「知らない語」）を表示\n"
                  "キー状態（13）を表示\n"
                  "キー状態（改行）を表示\n"
                  "キー状態（「a」）を表示\n"
                  "キー状態（65,「オルト」）を表示"),
            (std::vector<std::string>{"1", "1", "0", "1", "1", "1", "0", "0"}));
}

TEST_F(SystemTest, WindowTitles) {
  ui.windowTitles = {U("エディタ"), U("a,b"), U("12")};
  // The active title is 300 characters long, and the box is expected to show only the first 255.
  ui.activeTitle = ustring(300, u'題');
  const auto boxes = Shown("起動中プログラム一覧を表示\nアクティブウィンドウの名前を表示");
  ASSERT_EQ(boxes.size(), 2u);
  // Titles are joined with commas, so a title that itself holds a comma is expected in its
  // EscapeCell form.
  EXPECT_EQ(boxes[0], "エディタ," + ToUtf8(EscapeCell(U("a,b"))) + ",12");
  EXPECT_EQ(FromUtf8(boxes[1]), ustring(255, u'題'));
}

TEST_F(SystemTest, SendKeysActivatesTheTargetFirst) {
  // Three sends give only two recorded activations, one by title and one empty. "+a" becomes 'a'
  // with its shift flag set, and {ENTER} becomes key code 13.
  RunScript("「+a{ENTER}」を「メモ帳」へ入力\n「b」を1234へ入力\n「c」を入力");
  EXPECT_EQ(ui.activated, (std::vector<ustring>{U("メモ帳"), U("")}));
  const std::vector<platform::KeyStroke> expected = {
      {U'a', 0, true, false, false}, {0, 13}, {U'b'}, {U'c'}};
  EXPECT_EQ(ui.sentKeys, expected);
}

TEST_F(SystemTest, ClipboardAndPointer) {
  ui.clipboard = U("写し");
  // The clipboard text comes back through 貼り付け, and the pointer set to 十文字 reads back as 2.
  EXPECT_EQ(Shown("貼り付けを表示\nマウスカーソル＝十文字\nマウスカーソルを表示"),
            (std::vector<std::string>{"写し", "2"}));
}

TEST_F(SystemTest, SettingsReadFromEveryStore) {
  ASSERT_TRUE(platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Software\\x"), U("y"), U("値")));
  // The value holds an embedded NUL, and the script expects only the part before it, "前".
  ASSERT_TRUE(platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Software\\x"), U("z"),
                                           ustring(U("前")) + u'\0' + U("後")));
  ASSERT_TRUE(platform::WriteRegistryValue(
      ustring(platform::kAppSettingsRoot) + U("AppSettings\\ゲーム"), U("得点"), U("5")));
  const std::string ini = configFolder + "/s.ini";
  // The INI file is written in code page 932, as the settings reader expects to decode it.
  std::ofstream(ini, std::ios::binary) << EncodeCp932(U("[節]\r\n鍵=設定値\r\n"));

  // The root key matches in lower case. Setting values written to the app settings root are
  // reached as "ゲームの得点". A missing name or INI key yields the given default, and the subkey list
  // of Software is expected as "Wagoto,x".
  EXPECT_EQ(
      Shown("設定ファイル＝「" + ini +
            "」\n"
            "設定（「レジストリの HKEY_CURRENT_USER\\Software\\x\\y」,「なし」）を表示\n"
            "設定（レジストリの「hkey_current_user\\Software\\x\\z」）を表示\n"
            "設定（「ゲームの得点」,「0」）を表示\n"
            "設定（ゲームの「得点」を「0」で）を表示\n"
            "設定（「ゲームの点」,「0」）を表示\n"
            "設定（設定ファイルの「節」の「鍵」）を表示\n"
            "設定（設定ファイルの「節」の「ない」,「既定」）を表示\n"
            "レジストリのサブキー一覧（「HKEY_CURRENT_USER\\Software」）を表示\n"
            "レジストリの値一覧（「HKEY_CURRENT_USER\\Software\\Wagoto\\AppSettings\\ゲーム」）"
            "を表示"),
      (std::vector<std::string>{"値", "前", "5", "5", "0", "設定値", "既定", "Wagoto,x", "得点"}));
}

// Messages go to the error path; the title of the run is the box caption of 質問.
TEST_F(SystemTest, AskUsesTheKindWordsAndTheAnswer) {
  // One No answer is queued. The box shows the question, then 7 as the answer returned by 質問. The
  // kind words become a question icon with yes and no buttons.
  ui.answers = {platform::kAnswerNo};
  EXPECT_EQ(Shown("質問（「よろしいですか」,「質問＋はいといいえ」）を表示"),
            (std::vector<std::string>{"よろしいですか", "7"}));
  EXPECT_EQ(ui.styles[0], platform::kIconQuestion | platform::kButtonsYesNo);
}

class ChannelTest : public EngineTest {
 protected:
  // A private runtime folder under /tmp, named in XDG_RUNTIME_DIR, keeps each test's channel files
  // apart from any real session.
  ChannelTest() {
    char pattern[] = "/tmp/wagora-runtime-XXXXXX";
    runtime_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  ~ChannelTest() override {
    // The channel is ended before its folder is removed.
    EndChannel();
    std::filesystem::remove_all(runtime_);
  }
  std::string runtime_;
};

TEST_F(ChannelTest, ARunHearsItsOwnMessagesAndTheEndClearsTheChannel) {
  // The word 通信 starts it written bare or in 「」.
  for (const std::string word : {"通信", "「通信」"}) {
    SCOPED_TRACE(word);
    ui.boxes.clear();
    // The run opens channel 部屋 with handler 受信, posts "やあ", then waits on a short child process.
    // The handler shows the message before the run ends.
    RunScript(word +
              "を受信へ「部屋」で開始\n"
              "「やあ」を送信\n"
              "「sleep 0.2」を起動して待\n"
              "手順は　受信\n"
              "「受信:［プログラム間メッセージ］」を表示\n"
              "終わり");
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"受信:やあ"});
    EXPECT_EQ(ToUtf8(LastChannelMessage()), "やあ");
    // The end of the run ends the channel and removes its files.
    EXPECT_FALSE(ChannelEnabled());
    // Reading 部屋 after the run finds nothing, since the end removed its files.
    EXPECT_FALSE(platform::ReadChannel(U("部屋")));
  }
}

TEST_F(ChannelTest, OnlyTheWordStartsItAndLongMessagesStayOff) {
  // Any word other than 通信 leaves the channel off, and the later send raises one error box.
  RunScript("「通話」を受信へ開始\n「a」を送信");
  EXPECT_FALSE(ChannelEnabled());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].substr(0, ui.boxes[0].find('\r')),
            "Wagoraプログラム間通信が有効ではありません。");

  // Started directly with an empty room name, which the reads below use too.
  StartChannel(u"受信", u"");
  EXPECT_TRUE(SendChannelMessage(ustring(128, u'あ')));  // 256 bytes: not posted
  EXPECT_FALSE(platform::ReadChannel(u""));
  EXPECT_TRUE(SendChannelMessage(ustring(127, u'あ') + u"a"));  // 255 bytes: posted
  ASSERT_TRUE(platform::ReadChannel(u""));
  // For the posted 255-byte message, the read reports a size of 256.
  EXPECT_EQ(platform::ReadChannel(u"")->size, 256u);
}

}  // namespace
}  // namespace wagora::testing
