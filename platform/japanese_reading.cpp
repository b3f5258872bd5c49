// Readings through MeCab with the IPA dictionary (UTF-8), created once and reused. MeCab is
// loaded by the first reading, through its C functions, which are found by their plain names.
#include "platform/japanese_reading.h"

#include <mecab.h>

#include <memory>
#include <string>

#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

// The IPA dictionary's feature field that holds the katakana reading.
constexpr int kReadingField = 7;

struct TaggerDeleter {
  void operator()(mecab_t* tagger) const { WAGORA_LAZY(kMecabLibrary, mecab_destroy)(tagger); }
};

mecab_t* Tagger() {
  static std::unique_ptr<mecab_t, TaggerDeleter> tagger;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!kMecabLibrary.Loaded()) return nullptr;
    // The UTF-8 build of the IPA dictionary; the default dictionary may be another encoding.
    for (const char* options : {"-d /var/lib/mecab/dic/ipadic-utf8", ""}) {
      tagger.reset(WAGORA_LAZY(kMecabLibrary, mecab_new2)(options));
      if (tagger) break;
    }
  }
  return tagger.get();
}

std::string Field(const char* feature, int index) {
  std::string text(feature ? feature : "");
  size_t begin = 0;
  for (int i = 0; i < index; ++i) {
    const size_t comma = text.find(',', begin);
    if (comma == std::string::npos) return {};
    begin = comma + 1;
  }
  const size_t end = text.find(',', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

std::optional<ustring> ReadingOf(ustring_view text) {
  mecab_t* tagger = Tagger();
  if (!tagger) return std::nullopt;
  const std::string input = ToUtf8(text);
  const mecab_node_t* node = WAGORA_LAZY(kMecabLibrary, mecab_sparse_tonode)(tagger, input.c_str());
  if (!node) return std::nullopt;
  std::string reading;
  for (; node; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    // Blanks before a word are not part of any word; keep them as written.
    if (node->rlength > node->length)
      reading.append(node->surface - (node->rlength - node->length), node->rlength - node->length);
    const std::string surface(node->surface, node->length);
    const std::string field = Field(node->feature, kReadingField);
    reading += field.empty() || field == "*" ? surface : field;
  }
  return FromUtf8(reading);
}

}  // namespace wagora::platform
