// The command and setting tables: order, aliases, counts, particles and handler keys.
#include "host/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "commands/vocabulary.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

class CommandTableTest : public EngineTest {};

// Collects the key of every entry in the order ForEach visits them. The tests below read this as
// registration order.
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
  // A set as large as the list proves that no key appears twice, aliases such as 作れ and 作
  // included.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  const std::vector<std::string> head(names.begin(), names.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"宣言", "画像コピー", "抜ける", "ぬける", "表示",
                                            "繰り返", "作れ", "作"}));
  // The walk must reach the last registered row, えんそう, so ForEach is expected to visit every
  // entry.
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
  // Flags and particles are checked row by row, so a kana alias such as えん may carry different
  // ones from its kanji row 円.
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

// Kana and kanji spellings must resolve to one handler. That handler must not be null, since two
// null handlers would also compare equal.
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

// Walks the families, not the vocabulary: a family row whose key is misspelt names no vocabulary
// row, and a row whose key an earlier family already serves is never reached; both fail here.
void ExpectEveryFamilyRowIsReached(const CommandTableType& table,
                                   std::span<const std::span<const HandlerRow>> families,
                                   std::span<const VocabularyRow> vocabulary) {
  // For each family row, its handler must be set and some vocabulary row must carry its key. Every
  // name of that vocabulary row must then find a table entry holding this very handler.
  for (size_t family = 0; family < families.size(); ++family) {
    for (const HandlerRow& row : families[family]) {
      SCOPED_TRACE("family " + std::to_string(family) + ", key " + ToUtf8(row.key));
      ASSERT_NE(row.handler, nullptr);
      bool named = false;
      for (const VocabularyRow& entry : vocabulary) {
        if (entry.handlerKey != row.key) continue;
        named = true;
        // Each name the vocabulary row lists must be registered and must point to this family
        // row's handler.
        for (const ustring& name : SplitList(entry.names)) {
          const xxCmdData* found = table.Find(name);
          ASSERT_NE(found, nullptr) << ToUtf8(name);
          EXPECT_EQ(found->FuncPnt, row.handler) << ToUtf8(name);
        }
      }
      // A row whose key no vocabulary row carries is reported here instead of staying unused
      // without notice.
      EXPECT_TRUE(named) << "no vocabulary row has this key";
    }
  }
}

TEST_F(CommandTableTest, EveryFamilyRowReachesItsHandler) {
  {
    SCOPED_TRACE("commands");
    // Commands and settings are each checked against their own table and vocabulary.
    ExpectEveryFamilyRowIsReached(engine.CommandTable, CommandFamilies(),
                                  std::span(kCommandVocabulary, kCommandVocabularySize));
  }
  {
    SCOPED_TRACE("settings");
    ExpectEveryFamilyRowIsReached(engine.SettingTable, SettingFamilies(),
                                  std::span(kSettingVocabulary, kSettingVocabularySize));
  }
}

TEST_F(CommandTableTest, KeysIgnoreLatinCase) {
  CommandTableType table;
  // Keys are registered from a comma-separated list. Lookups then match regardless of Latin case,
  // in both ASCII and full-width letters.
  RegisterEntries(table, CommandHandler{}, u"JPEG圧縮率,ＡＢ", 0, u"で,から");
  EXPECT_NE(table.Find(u"jpeg圧縮率"), nullptr);
  EXPECT_NE(table.Find(u"ａｂ"), nullptr);
  EXPECT_EQ(table.Find(u"JPEG圧縮率")->Flags, 1);
}

}  // namespace
}  // namespace wagora::testing
