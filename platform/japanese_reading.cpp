// Readings through MeCab with the IPA dictionary (UTF-8), created once and reused.
#include "platform/japanese_reading.h"

#include <mecab.h>

#include <memory>
#include <string>

namespace wagora::platform {

namespace {

// The IPA dictionary's feature field that holds the katakana reading.
constexpr int kReadingField = 7;

MeCab::Tagger* Tagger() {
  static std::unique_ptr<MeCab::Tagger> tagger;
  static bool tried = false;
  if (!tried) {
    tried = true;
    // The UTF-8 build of the IPA dictionary; the default dictionary may be another encoding.
    for (const char* options : {"-d /var/lib/mecab/dic/ipadic-utf8", ""}) {
      tagger.reset(MeCab::createTagger(options));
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
  MeCab::Tagger* tagger = Tagger();
  if (!tagger) return std::nullopt;
  const std::string input = ToUtf8(text);
  const MeCab::Node* node = tagger->parseToNode(input.c_str());
  if (!node) return std::nullopt;
  std::string reading;
  for (; node; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    // Blanks before a word are not part of any word; keep them as written.
    if (node->rlength > node->length) reading.append(node->surface - (node->rlength - node->length),
                                                     node->rlength - node->length);
    const std::string surface(node->surface, node->length);
    const std::string field = Field(node->feature, kReadingField);
    reading += field.empty() || field == "*" ? surface : field;
  }
  return FromUtf8(reading);
}

}  // namespace wagora::platform
