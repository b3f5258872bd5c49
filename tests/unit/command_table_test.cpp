// The command and setting tables: order, aliases, counts, particles and handler keys.
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <set>

#include "commands/vocabulary.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

class CommandTableTest : public EngineTest {};

std::vector<std::string> Names(const CommandTableType& table) {
  std::vector<std::string> names;
  table.ForEach([&](const xxCmdData& entry) {
    names.push_back(ToUtf8(entry.Name));
    return false;
  });
  return names;
}

TEST_F(CommandTableTest, EveryAliasIsAKeyOnceInRegistrationOrder) {
  const auto names = Names(engine.CommandTable);
  EXPECT_EQ(names.size(), 225u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  const std::vector<std::string> head(names.begin(), names.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"宣言", "画像コピー", "抜ける", "ぬける", "表示",
                                            "繰り返", "作れ", "作"}));
  EXPECT_EQ(names.back(), "えんそう");
  auto position = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_LT(position("終了"), position("強制終了"));
  EXPECT_LT(position("起動して待"), position("起動"));
}

TEST_F(CommandTableTest, CountsAndParticles) {
  struct Case {
    const char* name;
    int flags;
    std::vector<std::string> particles;
  } cases[] = {
      {"円", 2, {"で", "から", "して"}},
      {"えん", 0, {}},
      {"せん", 1, {"で", "から"}},
      {"しかっけい", 2, {"で", "から", "して"}},
      {"使う", 1, {"として"}},
      {"画像コピー", 2, {"で"}},
      {"宣言", 1, {}},
      {"交換", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const xxCmdData* entry = engine.CommandTable.Find(U(c.name));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Flags, c.flags);
    std::vector<std::string> particles;
    for (const auto& p : entry->Joshi) particles.push_back(ToUtf8(p));
    EXPECT_EQ(particles, c.particles);
  }
}

TEST_F(CommandTableTest, KanaRowsShareTheirKanjiHandlers) {
  EXPECT_EQ(engine.CommandTable.Find(u"ひょうじ")->FuncPnt,
            engine.CommandTable.Find(u"表示")->FuncPnt);
  EXPECT_NE(engine.CommandTable.Find(u"表示")->FuncPnt, nullptr);
  EXPECT_EQ(engine.CommandTable.Find(u"しゅうりょう")->FuncPnt,
            engine.CommandTable.Find(u"終了")->FuncPnt);
  EXPECT_EQ(engine.CommandTable.Find(u"ぼかす")->FuncPnt,
            engine.CommandTable.Find(u"色反転")->FuncPnt);
}

TEST_F(CommandTableTest, SettingTable) {
  const auto names = Names(engine.SettingTable);
  EXPECT_EQ(names.front(), "色");
  EXPECT_EQ(names.back(), "ここだけの変数");
  EXPECT_NE(engine.SettingTable.Find(u"おんしょく"), nullptr);
  EXPECT_NE(engine.SettingTable.Find(u"エラー")->FuncPnt, nullptr);
}

TEST_F(CommandTableTest, EveryFamilyHandlerIsReachedByItsRow) {
  // A family row whose key names no vocabulary row, or that another family already serves, is a
  // handler no statement can reach.
  std::set<std::u16string_view> rowKeys;
  for (size_t i = 0; i < kCommandVocabularySize; ++i)
    rowKeys.insert(kCommandVocabulary[i].handlerKey);
  std::set<std::u16string_view> served;
  for (const auto& family : CommandFamilies()) {
    for (const HandlerRow& row : family) {
      SCOPED_TRACE(ToUtf8(row.key));
      EXPECT_TRUE(rowKeys.contains(row.key));
      EXPECT_TRUE(served.insert(row.key).second) << "served twice";
      EXPECT_EQ(FindCommandHandler(row.key), row.handler);
      // Every name of the vocabulary rows with this key runs this handler.
      for (size_t i = 0; i < kCommandVocabularySize; ++i) {
        const VocabularyRow& vocabulary = kCommandVocabulary[i];
        if (vocabulary.handlerKey != row.key) continue;
        const ustring names(vocabulary.names);
        for (size_t start = 0; start <= names.size();) {
          size_t end = names.find(u',', start);
          if (end == ustring::npos) end = names.size();
          const xxCmdData* entry = engine.CommandTable.Find(names.substr(start, end - start));
          ASSERT_NE(entry, nullptr);
          EXPECT_EQ(entry->FuncPnt, row.handler) << ToUtf8(names.substr(start, end - start));
          start = end + 1;
        }
      }
    }
  }
  // The commands a user of today's runtime reaches, named here so that losing one of them shows.
  for (const char16_t* key :
       {u"表示", u"作れ", u"保存", u"再起動", u"強制終了", u"ログオフ", u"スタンバイ", u"終了"}) {
    EXPECT_NE(FindCommandHandler(key), nullptr) << ToUtf8(key);
  }
  EXPECT_NE(FindSettingHandler(u"エラー"), nullptr);
}

TEST_F(CommandTableTest, KeysIgnoreLatinCase) {
  CommandTableType table;
  RegisterEntries(table, CommandHandler{}, u"JPEG圧縮率,ＡＢ", 0, u"で,から");
  EXPECT_NE(table.Find(u"jpeg圧縮率"), nullptr);
  EXPECT_NE(table.Find(u"ａｂ"), nullptr);
  EXPECT_EQ(table.Find(u"JPEG圧縮率")->Flags, 1);
}

}  // namespace
}  // namespace wagora::testing
