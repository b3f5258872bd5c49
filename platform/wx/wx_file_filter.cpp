// Rewrites the open-file filter of scripts into the wildcard form wxFileDialog reads.
#include "platform/wx/wx_file_filter.h"

#include <vector>

namespace wagora::platform {
namespace {

std::vector<ustring> Split(ustring_view text, char16_t separator) {
  std::vector<ustring> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    if (end == ustring_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Scripts are written for a system where "*.*" matches names without a dot too, and where
// "*.txt; *.log" may carry blanks; GTK matches patterns literally, so both are normalised.
ustring NormalisePatterns(ustring_view patterns) {
  ustring out;
  for (const ustring& raw : Split(patterns, u';')) {
    ustring pattern = TrimBlanks(raw);
    if (pattern.empty()) continue;
    if (pattern == u"*.*") pattern = u"*";
    if (!out.empty()) out.push_back(u';');
    out += pattern;
  }
  return out.empty() ? ustring(u"*") : out;
}

// File names match their patterns whatever the case of their Latin letters ("*.txt" lists
// "README.TXT"), so each letter becomes a class of both cases, which GTK's globs read.
ustring IgnoringCase(ustring_view patterns) {
  ustring out;
  bool inClass = false;
  for (const char16_t c : patterns) {
    const bool lower = c >= u'a' && c <= u'z';
    const bool upper = c >= u'A' && c <= u'Z';
    if (inClass || (!lower && !upper)) {
      // Letters already inside a class the script wrote keep their meaning.
      if (c == u'[') inClass = true;
      if (c == u']') inClass = false;
      out.push_back(c);
      continue;
    }
    const char16_t other =
        lower ? static_cast<char16_t>(c - u'a' + u'A') : static_cast<char16_t>(c - u'A' + u'a');
    out.push_back(u'[');
    out.push_back(c);
    out.push_back(other);
    out.push_back(u']');
  }
  return out;
}

}  // namespace

ustring WxWildcardOf(ustring_view filter) {
  std::vector<ustring> parts = Split(filter, u'|');
  // A trailing "|" closes the last pair; it does not open an empty one.
  while (!parts.empty() && TrimBlanks(parts.back()).empty()) parts.pop_back();
  if (parts.empty()) return {};
  if (parts.size() % 2 == 1) parts.push_back(parts.back());

  ustring out;
  for (size_t i = 0; i < parts.size(); i += 2) {
    ustring label = parts[i];
    const ustring patterns = NormalisePatterns(parts[i + 1]);
    if (TrimBlanks(label).empty()) label = patterns;
    if (!out.empty()) out.push_back(u'|');
    out += label;
    out.push_back(u'|');
    out += IgnoringCase(patterns);
  }
  return out;
}

}  // namespace wagora::platform
