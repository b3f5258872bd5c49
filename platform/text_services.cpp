// Width, kana and case through ICU; patterns through PCRE2 (16-bit code units, Unicode properties).
#include "platform/text_services.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utrans.h>

#include <memory>
#include <unordered_map>

#include "platform/icu_library.h"
#include "platform/lazy_library.h"

// A PCRE2 function by the name its header gives it, which stands for the function of 16-bit
// code units: `pcre2_compile` is `pcre2_compile_16`.
#define WAGORA_PCRE2(name) WAGORA_LAZY_RENAMED(::wagora::platform::kPcre2Library, name)

namespace wagora::platform {

namespace {

struct TransliteratorCloser {
  void operator()(UTransliterator* instance) const { WAGORA_ICU(utrans_close)(instance); }
};

// One ICU transliterator, created at first use and reused: creating one parses its rules, which
// costs far more than a conversion. The runtime has one thread, so sharing is safe. Without ICU,
// or with an identifier it does not know, the text stays as it is.
class CachedTransliterator {
 public:
  explicit CachedTransliterator(std::u16string_view id) : id_(id) {}

  ustring Apply(ustring_view text) {
    if (!tried_) {
      tried_ = true;
      if (kIcuLibrary.Loaded()) {
        UParseError where;
        UErrorCode status = U_ZERO_ERROR;
        instance_.reset(WAGORA_ICU(utrans_openU)(id_.data(), static_cast<int32_t>(id_.size()),
                                                 UTRANS_FORWARD, nullptr, 0, &where, &status));
        if (U_FAILURE(status)) instance_.reset();
      }
    }
    if (!instance_) return ustring(text);
    // Room for the text to grow: a voiced kana becomes two half-width characters. A text that
    // grows more is converted again in a buffer of the size ICU asks for.
    ustring converted;
    int32_t capacity = static_cast<int32_t>(text.size() * 2 + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
      converted.assign(text);
      converted.resize(static_cast<size_t>(capacity));
      int32_t length = static_cast<int32_t>(text.size());
      int32_t limit = length;
      UErrorCode status = U_ZERO_ERROR;
      const auto transliterate = WAGORA_ICU(utrans_transUChars);
      transliterate(instance_.get(), converted.data(), &length, capacity, 0, &limit, &status);
      if (status == U_BUFFER_OVERFLOW_ERROR && length > capacity) {
        capacity = length;
        continue;
      }
      if (U_FAILURE(status)) break;
      converted.resize(static_cast<size_t>(length));
      return converted;
    }
    return ustring(text);
  }

 private:
  std::u16string_view id_;
  bool tried_ = false;
  std::unique_ptr<UTransliterator, TransliteratorCloser> instance_;
};

constexpr char16_t kBackslash = u'\\';
constexpr char16_t kFullWidthYen = u'￥';

template <typename Predicate>
bool AnyOf(ustring_view text, Predicate predicate) {
  for (const char16_t c : text) {
    if (predicate(c)) return true;
  }
  return false;
}

bool IsFullWidthKatakana(char16_t c) {
  return (c >= 0x30A1 && c <= 0x30F3) || c == 0x30FD || c == 0x30FE;
}
bool IsHiragana(char16_t c) {
  return (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E;
}

// Case mapping one code point at a time keeps the length, so positions stay where they were.
template <typename Mapping>
ustring MapCase(ustring_view text, Mapping mapping) {
  ustring out(text);
  const int32_t length = static_cast<int32_t>(out.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(out.data(), i, length, c);
    const UChar32 mapped = mapping(c);
    if (mapped == c || U16_LENGTH(mapped) != i - start) continue;
    // Same length as checked above, so the write always fits.
    int32_t at = start;
    U16_APPEND_UNSAFE(out.data(), at, mapped);
  }
  return out;
}

// Without ICU only the Latin letters of ASCII change case.
UChar32 AsciiUpper(UChar32 c) {
  return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
}
UChar32 AsciiLower(UChar32 c) {
  return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// ---- Patterns ----

constexpr size_t kCachedPatterns = 64;

// A compiled pattern with the match data sized for it.
struct CompiledPattern {
  pcre2_code* code = nullptr;
  pcre2_match_data* match = nullptr;
  ~CompiledPattern() {
    WAGORA_PCRE2(pcre2_match_data_free)(match);
    WAGORA_PCRE2(pcre2_code_free)(code);
  }
};

ustring ErrorDescription(int number) {
  PCRE2_UCHAR buffer[256];
  const int length = WAGORA_PCRE2(pcre2_get_error_message)(number, buffer, 256);
  if (length < 0) return ustring();
  return ustring(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
}

constexpr char16_t kPatternLibraryMissing[] = u"the pattern library could not be loaded";

PatternFailure FailureOf(int number) {
  return PatternFailure{number, ErrorDescription(number)};
}

// Scripts compile the same few patterns again and again in their loops, so compiled patterns are
// kept by pattern text and switches; the cache starts over when it is full.
class PatternCache {
 public:
  ~PatternCache() {
    if (context_) WAGORA_PCRE2(pcre2_compile_context_free)(context_);
  }

  // The compiled pattern, or nothing with the compile error in `failure`.
  CompiledPattern* Get(ustring_view pattern, bool ignoreCase, PatternFailure& failure) {
    ustring key(pattern);
    key.push_back(ignoreCase ? u'i' : u'c');
    if (const auto found = entries_.find(key); found != entries_.end()) return found->second.get();
    if (!context_) {
      // Without PCRE2 no pattern compiles: the failure is the one of an engine that cannot start.
      if (!kPcre2Library.Loaded()) {
        failure = PatternFailure{PCRE2_ERROR_NOMEMORY, kPatternLibraryMissing};
        return nullptr;
      }
      context_ = WAGORA_PCRE2(pcre2_compile_context_create)(nullptr);
      if (!context_) {
        failure = FailureOf(PCRE2_ERROR_NOMEMORY);
        return nullptr;
      }
      WAGORA_PCRE2(pcre2_set_newline)(context_, PCRE2_NEWLINE_ANYCRLF);
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF |
                             PCRE2_DOLLAR_ENDONLY | (ignoreCase ? PCRE2_CASELESS : 0u);
    auto compiled = std::make_unique<CompiledPattern>();
    compiled->code =
        WAGORA_PCRE2(pcre2_compile)(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    options, &error, &offset, context_);
    if (!compiled->code) {
      failure = FailureOf(error);
      return nullptr;
    }
    compiled->match = WAGORA_PCRE2(pcre2_match_data_create_from_pattern)(compiled->code, nullptr);
    if (!compiled->match) {
      failure = FailureOf(PCRE2_ERROR_NOMEMORY);
      return nullptr;
    }
    if (entries_.size() >= kCachedPatterns) entries_.clear();
    return entries_.emplace(std::move(key), std::move(compiled)).first->second.get();
  }

 private:
  pcre2_compile_context* context_ = nullptr;
  std::unordered_map<ustring, std::unique_ptr<CompiledPattern>> entries_;
};

PatternCache& Patterns() {
  static PatternCache cache;
  return cache;
}

// Runs one match from `start`; the count of pairs set (> 0), 0 for no match, or a failure.
int MatchAt(const CompiledPattern& compiled, ustring_view subject, size_t start) {
  const int result =
      WAGORA_PCRE2(pcre2_match)(compiled.code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                subject.size(), start, 0, compiled.match, nullptr);
  if (result == PCRE2_ERROR_NOMATCH) return 0;
  // A result of 0 means the vector was too small, which cannot happen with data made from the
  // pattern; count it as the whole vector.
  if (result == 0) return static_cast<int>(WAGORA_PCRE2(pcre2_get_ovector_count)(compiled.match));
  return result;
}

ustring_view Group(const CompiledPattern& compiled, ustring_view subject, int pairs, int index) {
  if (index >= pairs) return {};
  const PCRE2_SIZE* vector = WAGORA_PCRE2(pcre2_get_ovector_pointer)(compiled.match);
  const PCRE2_SIZE begin = vector[2 * index];
  const PCRE2_SIZE end = vector[2 * index + 1];
  if (begin == PCRE2_UNSET || end < begin) return {};
  return subject.substr(begin, end - begin);
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Expands "$" references of a replacement for the current match.
void AppendReplacement(ustring& out, ustring_view replacement, const CompiledPattern& compiled,
                       ustring_view subject, int pairs) {
  uint32_t groupCount = 0;
  WAGORA_PCRE2(pcre2_pattern_info)(compiled.code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
  const PCRE2_SIZE* vector = WAGORA_PCRE2(pcre2_get_ovector_pointer)(compiled.match);
  const size_t matchBegin = vector[0];
  const size_t matchEnd = vector[1] > matchBegin ? vector[1] : matchBegin;
  for (size_t i = 0; i < replacement.size(); ++i) {
    const char16_t c = replacement[i];
    if (c != u'$' || i + 1 >= replacement.size()) {
      out.push_back(c);
      continue;
    }
    const char16_t next = replacement[i + 1];
    if (next == u'$') {
      out.push_back(u'$');
      ++i;
    } else if (next == u'&') {
      out.append(subject.substr(matchBegin, matchEnd - matchBegin));
      ++i;
    } else if (next == u'`') {
      out.append(subject.substr(0, matchBegin));
      ++i;
    } else if (next == u'\'') {
      out.append(subject.substr(matchEnd));
      ++i;
    } else if (IsDigit(next)) {
      // Two digits name a group when such a group exists; otherwise one digit does.
      uint32_t number = next - u'0';
      size_t used = 1;
      if (i + 2 < replacement.size() && IsDigit(replacement[i + 2])) {
        const uint32_t two = number * 10 + (replacement[i + 2] - u'0');
        if (two >= 1 && two <= groupCount) {
          number = two;
          used = 2;
        }
      }
      if (number >= 1 && number <= groupCount) {
        out.append(Group(compiled, subject, pairs, static_cast<int>(number)));
        i += used;
      } else {
        out.push_back(c);
      }
    } else {
      out.push_back(c);
    }
  }
}

// The position one character after `at` (a surrogate pair is one character).
size_t NextCharacter(ustring_view subject, size_t at) {
  if (at + 1 < subject.size() && U16_IS_LEAD(subject[at]) && U16_IS_TRAIL(subject[at + 1])) {
    return at + 2;
  }
  return at + 1;
}

}  // namespace

ustring ToFullWidth(ustring_view text) {
  static CachedTransliterator convert(u"Halfwidth-Fullwidth");
  return convert.Apply(text);
}

ustring ToHalfWidth(ustring_view text) {
  static CachedTransliterator convert(u"Fullwidth-Halfwidth");
  return convert.Apply(text);
}

ustring ToFullWidthJapanese(ustring_view text) {
  if (text.find(kBackslash) == ustring_view::npos) return ToFullWidth(text);
  ustring copy(text);
  for (char16_t& c : copy) {
    if (c == kBackslash) c = kFullWidthYen;
  }
  return ToFullWidth(copy);
}

ustring ToHalfWidthJapanese(ustring_view text) {
  // The full-width signs U+FFE0 to U+FFEE have half-width partners outside the code page.
  static CachedTransliterator convert(u"[^\\uFFE0-\\uFFEE] Fullwidth-Halfwidth");
  if (text.find(kFullWidthYen) == ustring_view::npos) return convert.Apply(text);
  ustring copy(text);
  for (char16_t& c : copy) {
    if (c == kFullWidthYen) c = kBackslash;
  }
  return convert.Apply(copy);
}

ustring ToHiragana(ustring_view text) {
  static CachedTransliterator convert(u"[\\u30A1-\\u30F3\\u30FD\\u30FE] Katakana-Hiragana");
  if (!AnyOf(text, IsFullWidthKatakana)) return ustring(text);
  return convert.Apply(text);
}

ustring ToKatakana(ustring_view text) {
  static CachedTransliterator convert(u"[\\u3041-\\u3096\\u309D\\u309E] Hiragana-Katakana");
  if (!AnyOf(text, IsHiragana)) return ustring(text);
  return convert.Apply(text);
}

ustring ToUpperCase(ustring_view text) {
  if (!kIcuLibrary.Loaded()) return MapCase(text, AsciiUpper);
  return MapCase(text, WAGORA_ICU(u_toupper));
}

ustring ToLowerCase(ustring_view text) {
  if (!kIcuLibrary.Loaded()) return MapCase(text, AsciiLower);
  return MapCase(text, WAGORA_ICU(u_tolower));
}

std::optional<bool> PatternMatches(ustring_view pattern, ustring_view subject, bool ignoreCase) {
  PatternFailure failure;
  const CompiledPattern* compiled = Patterns().Get(pattern, ignoreCase, failure);
  if (!compiled) return std::nullopt;
  // A failure while matching (a limit reached) counts as no match.
  return MatchAt(*compiled, subject, 0) > 0;
}

std::optional<PatternFailure> FindAllMatches(ustring_view pattern, ustring_view subject,
                                             bool ignoreCase, std::vector<ustring>& matches) {
  matches.clear();
  PatternFailure failure;
  const CompiledPattern* compiled = Patterns().Get(pattern, ignoreCase, failure);
  if (!compiled) return failure;
  size_t start = 0;
  while (start <= subject.size()) {
    const int pairs = MatchAt(*compiled, subject, start);
    if (pairs == 0) break;
    if (pairs < 0) return FailureOf(pairs);
    const PCRE2_SIZE* vector = WAGORA_PCRE2(pcre2_get_ovector_pointer)(compiled->match);
    matches.emplace_back(Group(*compiled, subject, pairs, 0));
    start = vector[1] > vector[0] ? vector[1] : NextCharacter(subject, vector[0]);
  }
  return std::nullopt;
}

std::optional<PatternFailure> FirstMatchGroups(ustring_view pattern, ustring_view subject,
                                               bool ignoreCase, bool& found,
                                               std::vector<ustring>& groups) {
  groups.clear();
  found = false;
  PatternFailure failure;
  const CompiledPattern* compiled = Patterns().Get(pattern, ignoreCase, failure);
  if (!compiled) return failure;
  const int pairs = MatchAt(*compiled, subject, 0);
  if (pairs < 0) return FailureOf(pairs);
  if (pairs == 0) return std::nullopt;
  found = true;
  uint32_t groupCount = 0;
  WAGORA_PCRE2(pcre2_pattern_info)(compiled->code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
  for (uint32_t i = 1; i <= groupCount; ++i) {
    groups.emplace_back(Group(*compiled, subject, pairs, static_cast<int>(i)));
  }
  return std::nullopt;
}

std::optional<PatternFailure> ReplaceFirstMatch(ustring_view pattern, ustring_view subject,
                                                ustring_view replacement, bool ignoreCase,
                                                ustring& result) {
  result.clear();
  PatternFailure failure;
  const CompiledPattern* compiled = Patterns().Get(pattern, ignoreCase, failure);
  if (!compiled) return failure;
  const int pairs = MatchAt(*compiled, subject, 0);
  if (pairs < 0) return FailureOf(pairs);
  if (pairs == 0) {
    result.assign(subject);
    return std::nullopt;
  }
  const PCRE2_SIZE* vector = WAGORA_PCRE2(pcre2_get_ovector_pointer)(compiled->match);
  const size_t begin = vector[0];
  const size_t end = vector[1] > begin ? vector[1] : begin;
  result.reserve(subject.size() + replacement.size());
  result.append(subject.substr(0, begin));
  AppendReplacement(result, replacement, *compiled, subject, pairs);
  result.append(subject.substr(end));
  return std::nullopt;
}

}  // namespace wagora::platform
