// The caches of what is worked out from a text: one entry per text, emptied together at the start
// of a run or whole at the cap, with entries staying alive for whoever holds them.
#include "values/text_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "values/local_ref.h"

namespace wagora {
namespace {

// A value that counts how many of its kind are alive, so that a test sees when one is freed.
struct Counted {
  explicit Counted(std::u16string text) : text(std::move(text)) { ++alive; }
  Counted(const Counted& other) : text(other.text) { ++alive; }
  ~Counted() { --alive; }
  std::u16string text;
  static inline int alive = 0;
};

using Ref = LocalRef<const Counted>;

// Gets `text` from `cache`, counting the entries made in `made`.
Ref GetCounted(TextCache<const Counted>& cache, ustring_view text, int& made) {
  return cache.Get(text, [&] {
    ++made;
    return Ref::Make(ustring(text));
  });
}

TEST(TextCacheTest, EachTextIsWorkedOutOnce) {
  TextCache<const Counted> cache;
  int made = 0;
  const Ref first = GetCounted(cache, u"Ａ＋1", made);
  const Ref again = GetCounted(cache, u"Ａ＋1", made);
  const Ref other = GetCounted(cache, u"Ａ＋2", made);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(other->text, u"Ａ＋2");
}

TEST(TextCacheTest, ClearingEmptiesEveryCacheAndSparesWhatIsHeld) {
  TextCache<const Counted> conditions;
  TextCache<const Counted> expressions;
  int made = 0;
  const int aliveBefore = Counted::alive;
  Ref held = GetCounted(conditions, u"Ｘ＝1", made);
  GetCounted(expressions, u"Ｙ＆「あ」", made);
  ClearTextCaches();
  // The entry nobody holds is gone; the held one lives on with its value.
  EXPECT_EQ(Counted::alive, aliveBefore + 1);
  EXPECT_EQ(held->text, u"Ｘ＝1");
  GetCounted(conditions, u"Ｘ＝1", made);
  GetCounted(expressions, u"Ｙ＆「あ」", made);
  EXPECT_EQ(made, 4);
  held = nullptr;
  ClearTextCaches();
  EXPECT_EQ(Counted::alive, aliveBefore);
}

TEST(TextCacheTest, AFullCacheIsEmptiedWholeBeforeTheNextEntry) {
  TextCache<const Counted> cache;
  int made = 0;
  const Ref first = GetCounted(cache, u"0", made);
  for (size_t k = 1; k < kMostCachedTexts; ++k) GetCounted(cache, IntToText(k), made);
  GetCounted(cache, u"0", made);
  ASSERT_EQ(made, static_cast<int>(kMostCachedTexts));  // all of them still kept
  const Ref next = GetCounted(cache, u"new", made);
  EXPECT_EQ(first->text, u"0");  // held across the emptying
  GetCounted(cache, u"0", made);
  GetCounted(cache, u"new", made);
  EXPECT_EQ(made, static_cast<int>(kMostCachedTexts) + 2);  // "0" again, "new" kept
}

TEST(TextCacheTest, LongTextsAreWorkedOutAtEachUse) {
  TextCache<const Counted> cache;
  int made = 0;
  const ustring longest(kLongestCachedText, u'あ');
  const ustring tooLong(kLongestCachedText + 1, u'あ');
  GetCounted(cache, longest, made);
  GetCounted(cache, longest, made);
  EXPECT_EQ(made, 1);
  GetCounted(cache, tooLong, made);
  GetCounted(cache, tooLong, made);
  EXPECT_EQ(made, 3);
}

// A caller may look up a key it keeps in a buffer of its own and reuse that buffer, through the
// same cache, while its entry is being made: the entry is filed under the key it asked for.
TEST(TextCacheTest, AnEntryIsFiledUnderItsKeyWhenMakingItReusesTheKeysBuffer) {
  TextCache<const Counted> cache;
  ustring buffer = u"外側の条件";
  const Ref outer = cache.Get(buffer, [&] {
    buffer = u"内側";
    cache.Get(buffer, [] { return Ref::Make(u"inner"); });
    return Ref::Make(u"outer");
  });
  EXPECT_EQ(outer->text, u"outer");
  int made = 0;
  EXPECT_EQ(GetCounted(cache, u"外側の条件", made)->text, u"outer");
  EXPECT_EQ(GetCounted(cache, u"内側", made)->text, u"inner");
  EXPECT_EQ(made, 0);
}

TEST(LocalRefTest, AReferenceMadeConstSharesTheValue) {
  const int aliveBefore = Counted::alive;
  auto filled = LocalRef<Counted>::Make(u"plan");
  filled->text += u" filled";
  LocalRef<const Counted> shared = filled;
  filled = nullptr;
  EXPECT_EQ(shared->text, u"plan filled");
  EXPECT_EQ(Counted::alive, aliveBefore + 1);
  shared = nullptr;
  EXPECT_EQ(Counted::alive, aliveBefore);
}

}  // namespace
}  // namespace wagora
