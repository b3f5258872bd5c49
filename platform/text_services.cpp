// Width and case through ICU, patterns through PCRE2 (16-bit code units, Unicode properties).
#include "platform/text_services.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace wagora::platform {

namespace {

icu::UnicodeString ToIcu(ustring_view text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

ustring FromIcu(const icu::UnicodeString& text) {
  return ustring(reinterpret_cast<const char16_t*>(text.getBuffer()),
                 static_cast<size_t>(text.length()));
}

// Transliterators are costly to create and safe to reuse on the one thread.
ustring Transliterate(const char* id, ustring_view text) {
  static std::unique_ptr<icu::Transliterator> fullWidth, halfWidth;
  auto& slot = std::string_view(id) == "Halfwidth-Fullwidth" ? fullWidth : halfWidth;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    if (U_FAILURE(status)) slot.reset();
  }
  if (!slot) return ustring(text);
  icu::UnicodeString value = ToIcu(text);
  slot->transliterate(value);
  return FromIcu(value);
}

}  // namespace

ustring ToFullWidth(ustring_view text) { return Transliterate("Halfwidth-Fullwidth", text); }
ustring ToHalfWidth(ustring_view text) { return Transliterate("Fullwidth-Halfwidth", text); }

ustring ToUpperCase(ustring_view text) {
  ustring out(text);
  for (auto& c : out) {
    if ((c >= u'a' && c <= u'z') || (c >= u'ａ' && c <= u'ｚ')) c = static_cast<char16_t>(c - 32);
  }
  return out;
}

ustring ToLowerCase(ustring_view text) {
  ustring out(text);
  for (auto& c : out) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'Ａ' && c <= u'Ｚ')) c = static_cast<char16_t>(c + 32);
  }
  return out;
}

std::optional<bool> PatternMatches(ustring_view pattern, ustring_view subject, bool ignoreCase) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  const uint32_t options = PCRE2_UTF | PCRE2_UCP | (ignoreCase ? PCRE2_CASELESS : 0u);
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options, &error, &offset, nullptr);
  if (!code) return std::nullopt;
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
  const int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                                 0, 0, match, nullptr);
  pcre2_match_data_free(match);
  pcre2_code_free(code);
  // A subject that is not valid UTF-16 (a lone surrogate) matches nothing.
  return result >= 0;
}

}  // namespace wagora::platform
