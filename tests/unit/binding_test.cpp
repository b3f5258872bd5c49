// Particle binding: framing, argument texts, call binding by particles and by position.
#include "prepare/binding.h"

#include <gtest/gtest.h>

#include "prepare/prepare.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

// Shows the particle marks in Marked as ¦ so that the frames compare as UTF-8 text.
std::string Marked(const StatementRecord& record) {
  return ToUtf8(ReplaceAll(record.Marked, ustring(1, kParticleMark), u"¦"));
}

class BindingTest : public EngineTest {};

// Both を and へ are framed with marks on each side; Args holds three slots, the first two being the
// object and target texts.
TEST_F(BindingTest, FramesTheLastOccurrenceOfEachParticle) {
  StatementRecord record = Classify(U("「a.txt」を「b.txt」へコピー"));
  EXPECT_EQ(Marked(record), "「a.txt」¦を¦「b.txt」¦へ¦コピー");
  EXPECT_EQ(ToUtf8(record.Object), "「a.txt」");
  EXPECT_EQ(ToUtf8(record.Target), "「b.txt」");
  ASSERT_EQ(record.Args.size(), 3u);
  EXPECT_EQ(ToUtf8(record.Args[0]), "「a.txt」");
  EXPECT_EQ(ToUtf8(record.Args[1]), "「b.txt」");
  EXPECT_EQ(ToUtf8(record.Args[2]), "「b.txt」");  // に reads as へ
  EXPECT_EQ(ToUtf8(record.Verb), "コピー");
}

// The word inside is returned only for a single literal spanning the whole text, 「」 giving the
// empty word; joined or unbalanced literals come back unchanged.
TEST(WrittenWord, OnlyOneWholeLiteralNamesTheWordInside) {
  struct Case {
    const char* raw;
    const char* word;
  } cases[] = {
      {"UTF8", "UTF8"},
      {"「UTF8」", "UTF8"},
      {"「」", ""},
      {"「「x」」", "「x」"},
      {"「UTF」＆「8」", "「UTF」＆「8」"},  // two literals joined: an expression
      {"「a」」", "「a」」"},
      {"「「a」", "「「a」"},
      {"「", "「"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(ustring(WrittenWord(U(c.raw)))), c.word) << c.raw;
  }
}

// Particles inside 「」 or （） are not framed; without brackets the last を is framed, so the object
// keeps the earlier one; commas and blanks around parts are dropped.
TEST_F(BindingTest, ArgumentsByStatement) {
  struct Case {
    const char* text;
    const char* object;
    const char* target;
    const char* verb;
  } cases[] = {
      {"「x」を「y」に置き換え", "「x」", "「y」", "置き換え"},
      {"「a」を、「b」に、コピー", "「a」", "「b」", "コピー"},
      {"「AをB」を表示", "「AをB」", "", "表示"},
      {"AをBを表示", "AをB", "", "表示"},
      {"（Aを1）を表示", "（Aを1）", "", "表示"},
      {"表示", "", "", "表示"},
      {"表示しろ　「あ」", "「あ」", "", "表示しろ"},
      {"右へ 90", "90", "右", "右へ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StatementRecord record = Classify(U(c.text));
    EXPECT_EQ(ToUtf8(record.Object), c.object);
    EXPECT_EQ(ToUtf8(record.Target), c.target);
    EXPECT_EQ(ToUtf8(record.Verb), c.verb);
  }
}

// Filling the requested で slot leaves the object, target and verb already read unchanged.
TEST_F(BindingTest, ExtraParticlesKeepEarlierArguments) {
  StatementRecord record = Classify(U("「a」を「b」へ「c」で送る"));
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  EXPECT_EQ(ToUtf8(slots[0]), "「c」");
  EXPECT_EQ(ToUtf8(record.Object), "「a」");
  EXPECT_EQ(ToUtf8(record.Target), "「b」");
  EXPECT_EQ(ToUtf8(record.Verb), "送る");

  // Each slot is filled with the text framed by its particle.
  std::vector<ustring> read = {u"を", u"から"};
  ReadMarkedParticles(record, read);
  EXPECT_EQ(ToUtf8(read[0]), "「a」");
  EXPECT_EQ(ToUtf8(read[1]), "から");  // not framed: the particle itself
}

// With particles を and で, a text without them is split at commas by position, and otherwise the
// text before each particle fills its slot in the entry's order.
TEST_F(BindingTest, CallArgumentsByParticleOrPosition) {
  xxCmdData entry;
  entry.Flags = 2;
  entry.Joshi = {u"を", u"で"};

  ustring byPosition = U("x、y");
  const auto positional = BindCallArguments(byPosition, entry);
  ASSERT_EQ(positional.size(), 2u);
  EXPECT_EQ(ToUtf8(positional[0]), "x");
  EXPECT_EQ(ToUtf8(positional[1]), "y");

  ustring byParticle = U("「a」を3で");
  const auto particles = BindCallArguments(byParticle, entry);
  ASSERT_EQ(particles.size(), 2u);
  EXPECT_EQ(ToUtf8(particles[0]), "「a」");
  EXPECT_EQ(ToUtf8(particles[1]), "3");

  // The comma inside the 「」 literal does not split; the ASCII comma outside splits like 、.
  ustring shielded = U("「a,b」,c");
  const auto literal = BindCallArguments(shielded, entry);
  ASSERT_EQ(literal.size(), 2u);
  EXPECT_EQ(ToUtf8(literal[0]), "「a,b」");
  EXPECT_EQ(ToUtf8(literal[1]), "c");
}

}  // namespace
}  // namespace wagora::testing
