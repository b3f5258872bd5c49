// Names of archive entries: decoding, safe steps, stored names and wildcards.
#include "base/archive_names.h"

#include "base/text.h"

namespace wagora {

namespace {

// The loop yields one step per "/" plus one, so empty steps stay in: "a//b/" gives "a", "", "b",
// "" and "" gives a single empty step. Callers drop the empty ones themselves.
std::vector<std::string_view> SplitSteps(std::string_view path) {
  std::vector<std::string_view> steps;
  size_t begin = 0;
  // "<=" lets the loop push the empty step after a trailing "/". It ends once begin passes the end
  // by one.
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    steps.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return steps;
}

// Folds ASCII A-Z only, so full-width letters still compare by case here.
char16_t FoldLatin(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

}  // namespace

std::string EntryNameToUtf8(std::string_view raw,
                            std::string (*legacyToUtf8)(std::string_view bytes)) {
  // Without a converter the bytes stay as they are, even when they are not valid UTF-8.
  std::string name = IsValidUtf8(raw) || !legacyToUtf8 ? std::string(raw) : legacyToUtf8(raw);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

std::optional<std::vector<std::string>> SafeEntrySteps(std::string_view utf8) {
  // Checked before splitting, because splitting "/x" gives "", "x" and the loop below would
  // silently drop the empty step.
  if (!utf8.empty() && utf8.front() == '/') return std::nullopt;
  // A drive letter is as absolute as a leading separator for the machines that wrote such names.
  if (utf8.size() >= 2 && utf8[1] == ':' &&
      ((utf8[0] >= 'A' && utf8[0] <= 'Z') || (utf8[0] >= 'a' && utf8[0] <= 'z'))) {
    return std::nullopt;
  }
  std::vector<std::string> steps;
  for (const std::string_view step : SplitSteps(utf8)) {
    // "a/./b" gives ["a", "b"]; "" and "./" give the empty list.
    if (step.empty() || step == ".") continue;
    // Any ".." refuses the whole name, even "a/../b", which would stay below the target.
    if (step == "..") return std::nullopt;
    steps.emplace_back(step);
  }
  return steps;
}

// Unlike SafeEntrySteps, this drops ".." instead of refusing it: "../x/./y" gives "x/y".
std::string StoredEntryName(std::string_view path) {
  std::string name;
  for (const std::string_view step : SplitSteps(path)) {
    if (step.empty() || step == "." || step == "..") continue;
    if (!name.empty()) name += '/';
    name += step;
  }
  return name;
}

std::string JoinSteps(const std::vector<std::string>& steps, size_t count) {
  std::string path;
  // A count beyond the list is clamped; count 0 gives "".
  for (size_t i = 0; i < count && i < steps.size(); ++i) {
    if (i > 0) path += '/';
    path += steps[i];
  }
  return path;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string::npos;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // The general loop would refuse "*.*" for a name without a dot, so it is answered here.
  if (pattern == "*.*" || pattern == "*") return true;
  const ustring p = FromUtf8(pattern);
  const ustring n = FromUtf8(name);
  // Greedy matching with one back-track point: linear in practice, never exponential.
  size_t pi = 0, ni = 0, starP = ustring::npos, starN = 0;
  while (ni < n.size()) {
    // "?" takes one UTF-16 unit, so a character beyond the basic plane needs two.
    if (pi < p.size() && (p[pi] == u'?' || FoldLatin(p[pi]) == FoldLatin(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == u'*') {
      // The star first matches an empty run; starN remembers where that run began.
      starP = pi++;
      starN = ni;
    } else if (starP != ustring::npos) {
      // On a mismatch after a star, the star takes one more name character and the pattern resumes
      // after it. For "a*c" against "abbc", "c" fails at "b" twice, then matches at the last
      // character.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  // The pattern must be used up as well: "abc" does not match "ab".
  return pi == p.size();
}

}  // namespace wagora
