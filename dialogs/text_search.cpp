// Find next, replace and replace all on a text box, as the find dialogs' buttons ask.
#include "dialogs/text_search.h"

#include <algorithm>

#include "engine/api.h"

namespace wagora::dialogs {
namespace {

using platform::FindState;
using platform::PropertyValue;
using platform::WidgetProperty;

// Counts ASCII letters, digits, the underscore and every UTF-16 unit from 0x80 up as word
// characters, so in a whole-word search a kana or accented letter touching a match keeps it from
// counting as a word.
bool IsWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         c == u'_' || c >= 0x80;
}

// Without matchCase, both units of each pair go through FoldChar before they are compared. A start
// too near the end to hold the find text just gives false, so callers may probe any position up to
// the text's size.
bool MatchesAt(ustring_view text, const FindState& state, size_t at) {
  const ustring_view find = state.findText;
  if (at + find.size() > text.size()) return false;
  for (size_t i = 0; i < find.size(); ++i) {
    const char16_t a = text[at + i];
    const char16_t b = find[i];
    if (state.matchCase ? a != b : FoldChar(a) != FoldChar(b)) return false;
  }
  if (!state.wholeWord) return true;
  // A whole word has no letter or digit of its word right before or after it.
  const bool startsWord = at == 0 || !IsWordChar(text[at - 1]) || !IsWordChar(find.front());
  const size_t end = at + find.size();
  const bool endsWord = end == text.size() || !IsWordChar(text[end]) || !IsWordChar(find.back());
  return startsWord && endsWord;
}

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

// A failed read, or a value that is not an int, reads as 0. A text box that has gone away
// therefore looks like an empty selection at the start.
int IntProperty(platform::WidgetId widget, WidgetProperty property) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return 0;
  return std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
}

ustring TextProperty(platform::WidgetId widget, WidgetProperty property) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return {};
  return std::holds_alternative<ustring>(value) ? std::get<ustring>(value) : ustring();
}

}  // namespace

std::optional<size_t> FindInText(ustring_view text, const FindState& state, size_t from) {
  if (state.findText.empty() || state.findText.size() > text.size()) return std::nullopt;
  // The last start at which the find text still fits; the early return above keeps this
  // subtraction from wrapping.
  const size_t last = text.size() - state.findText.size();
  if (state.down) {
    for (size_t at = from; at <= last; ++at) {
      if (MatchesAt(text, state, at)) return at;
    }
    return std::nullopt;
  }
  // Towards the start: the occurrence must end at or before `from`.
  if (from < state.findText.size()) return std::nullopt;
  // Counts down without going below zero. With a text of 10, find "ab" and from 5, min(3, 8) + 1
  // gives 4, so starts 3, 2, 1 and 0 are tried, each ending at or before 5.
  for (size_t at = std::min(from - state.findText.size(), last) + 1; at-- > 0;) {
    if (MatchesAt(text, state, at)) return at;
  }
  return std::nullopt;
}

ustring ReplaceEveryOccurrence(ustring_view text, const FindState& state, int& count) {
  count = 0;
  // An empty find text would never advance `at`, so the text comes back unchanged with a count of
  // 0.
  if (state.findText.empty()) return ustring(text);
  ustring out;
  size_t at = 0;
  while (at < text.size()) {
    // Matching only looks at the input, so replacement text is never searched again. After a match
    // the scan jumps past it: "aaa" with "aa" gives one replacement and keeps the last "a".
    if (MatchesAt(text, state, at)) {
      out += state.replaceText;
      at += state.findText.size();
      ++count;
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

TextBoxSearch::TextBoxSearch(platform::WidgetId textBox) : textBox_(textBox) {
  lastText_ = TextProperty(textBox_, WidgetProperty::kText);
  lastStart_ = static_cast<size_t>(std::max(0, IntProperty(textBox_, WidgetProperty::kSelStart)));
  lastLength_ = static_cast<size_t>(std::max(0, IntProperty(textBox_, WidgetProperty::kSelLength)));
}

std::pair<size_t, size_t> TextBoxSearch::Selection(const ustring& text) const {
  const auto start =
      static_cast<size_t>(std::max(0, IntProperty(textBox_, WidgetProperty::kSelStart)));
  const auto length =
      static_cast<size_t>(std::max(0, IntProperty(textBox_, WidgetProperty::kSelLength)));
  // Example: 5 with length 3 was selected last, and the box now reports start 8, length 0 and the
  // same text, so {5, 3} is returned. A changed text or a caret anywhere else gives the box's own
  // selection.
  if (length == 0 && lastLength_ > 0 && text == lastText_ &&
      (start == lastStart_ || start == lastStart_ + lastLength_)) {
    return {lastStart_, lastLength_};
  }
  return {start, length};
}

void TextBoxSearch::FindNext(const FindState& state) {
  const ustring text = TextProperty(textBox_, WidgetProperty::kText);
  const auto [start, length] = Selection(text);
  // Towards the end the search starts right after the selection, towards the start right
  // before it, so that pressing the button again finds the next occurrence.
  const size_t from = state.down ? start + length : start;
  const std::optional<size_t> found = FindInText(text, state, std::min(from, text.size()));
  // Not found, the selection stays what it was.
  lastText_ = text;
  lastStart_ = start;
  lastLength_ = length;
  if (!found) {
    Ui().MessageBox(u"すべて検索しました", u"検索", platform::kIconInformation);
    return;
  }
  // The occurrence is selected and remembered, so the next press and Finish start from it.
  Widgets().Set(textBox_, WidgetProperty::kSelStart, static_cast<int>(*found));
  Widgets().Set(textBox_, WidgetProperty::kSelLength, static_cast<int>(state.findText.size()));
  lastStart_ = *found;
  lastLength_ = state.findText.size();
}

void TextBoxSearch::OnFind(platform::FindAction action, const FindState& state) {
  if (!Widgets().Exists(textBox_)) return;
  switch (action) {
    case platform::FindAction::kFindNext:
      FindNext(state);
      return;
    case platform::FindAction::kReplace: {
      // Only a selection that is an occurrence is replaced: pressing the button with something
      // else selected (or nothing) first finds the occurrence to replace.
      const ustring text = TextProperty(textBox_, WidgetProperty::kText);
      const auto [start, length] = Selection(text);
      if (length > 0 && length == state.findText.size() && MatchesAt(text, state, start)) {
        // The selection is set again because Selection may have returned the remembered one while
        // the box's own had collapsed. Setting kSelText then replaces exactly the occurrence.
        Widgets().Set(textBox_, WidgetProperty::kSelStart, static_cast<int>(start));
        Widgets().Set(textBox_, WidgetProperty::kSelLength, static_cast<int>(length));
        Widgets().Set(textBox_, WidgetProperty::kSelText, state.replaceText);
      }
      FindNext(state);
      return;
    }
    case platform::FindAction::kReplaceAll: {
      const ustring text = TextProperty(textBox_, WidgetProperty::kText);
      const int start = IntProperty(textBox_, WidgetProperty::kSelStart);
      int count = 0;
      const ustring replaced = ReplaceEveryOccurrence(text, state, count);
      if (count == 0) return;
      Widgets().Set(textBox_, WidgetProperty::kText, replaced);
      // The caret goes back to where the selection started, capped at the new length: start 10 in
      // a text shortened to 6 gives 6.
      Widgets().Set(textBox_, WidgetProperty::kSelStart,
                    std::min(start, static_cast<int>(replaced.size())));
      return;
    }
  }
}

void TextBoxSearch::Finish() {
  if (!Widgets().Exists(textBox_)) return;
  const ustring text = TextProperty(textBox_, WidgetProperty::kText);
  const auto [start, length] = Selection(text);
  // The remembered occurrence is put back only when the box's selection has collapsed at its start
  // or end and the text is unchanged. A selection the box still has is left alone.
  if (length == 0 || IntProperty(textBox_, WidgetProperty::kSelLength) > 0) return;
  Widgets().Set(textBox_, WidgetProperty::kSelStart, static_cast<int>(start));
  Widgets().Set(textBox_, WidgetProperty::kSelLength, static_cast<int>(length));
}

bool TextBoxSearch::Stopped() const {
  return StopRequested();
}

}  // namespace wagora::dialogs
