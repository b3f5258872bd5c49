// Arrays, dictionaries and byte lists as texts.
#include "values/tables.h"

#include <cmath>

#include "values/brackets.h"
#include "values/number.h"

namespace wagora {

namespace {

// A line break inside a dictionary value is stored as this text, so that every entry keeps to one
// line: DictionaryPut writes it in place of CR LF and DictionaryGet turns it back.
const ustring kDictionaryBreak = u"{/n}";

// Answers true for exactly the characters AppendEscaped may replace: the three separators and CR.
// A CR is only replaced when an LF follows it, so a lone CR passes the test but is copied
// unchanged.
bool NeedsEscape(char16_t c) {
  // Digits, letters and most other characters lie between "," and "、": one test passes them.
  if (c > u',' && c < u'、') return false;
  return c == u'、' || c == u',' || c == u'，' || c == kCR;
}

// Appends a cell escaped, from `first`, the first character that may need it.
void AppendEscaped(ustring& out, ustring_view text, size_t first) {
  // The part before `first` was already scanned by FirstToEscape and holds nothing to replace, so
  // it is copied whole.
  out += text.substr(0, first);
  for (size_t i = first; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'、') {
      out += u"{//}";
    } else if (c == u',') {
      out += u"{**}";
    } else if (c == u'，') {
      out += u"{*/}";
    } else if (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      // A CR LF pair becomes one four-character escape, and the ++i skips the LF. For example
      // "a,b" comes out as "a{**}b".
      out += u"{*n}";
      ++i;
    } else {
      out.push_back(c);
    }
  }
}

// Where the escapes of a cell would begin: its size when it needs none, as a number never does.
size_t FirstToEscape(ustring_view text) {
  // Stops at the first character NeedsEscape accepts. In "12,3" that is the comma at position 2;
  // in "123" it is 3, the size, so the cell is copied as it is.
  size_t i = 0;
  while (i < text.size() && !NeedsEscape(text[i])) ++i;
  return i;
}

}  // namespace

ustring EscapeCell(ustring_view text) {
  const size_t first = FirstToEscape(text);
  // Nothing to replace: the text is returned as a copy without building a second string.
  if (first == text.size()) return ustring(text);
  ustring out;
  // The 8 is only a starting margin for a few escapes, each of which adds three characters; the
  // string grows past it when needed.
  out.reserve(text.size() + 8);
  AppendEscaped(out, text, first);
  return out;
}

ustring UnescapeCell(ustring_view text) {
  // Escapes begin with "{", which no number holds. They cannot overlap, so one pass replaces
  // them all.
  size_t brace = text.find(u'{');
  // No brace means no escape, so the copy is returned unchanged.
  if (brace == ustring_view::npos) return ustring(text);
  ustring out;
  out.reserve(text.size());
  size_t done = 0;
  for (; brace != ustring_view::npos; brace = text.find(u'{', brace + 1)) {
    // Near the end of the text substr gives fewer than four characters, which matches no escape
    // and is skipped.
    const ustring_view escape = text.substr(brace, 4);
    ustring_view plain;
    if (escape == u"{//}") {
      plain = u"、";
    } else if (escape == u"{**}") {
      plain = u",";
    } else if (escape == u"{*/}") {
      plain = u"，";
    } else if (escape == u"{*n}") {
      plain = kCRLF;
    } else {
      // An unknown brace sequence such as "{ab}" stays in the text as it is. The next search
      // starts one past this brace, so in "{{**}" the second brace is still found and the result
      // is "{,".
      continue;
    }
    out += text.substr(done, brace - done);
    out += plain;
    done = brace + 4;
    // Together with the loop's +1, the next search starts after the "}", so no escape is matched
    // inside the one just replaced.
    brace += 3;
  }
  out += text.substr(done);
  return out;
}

ustring JoinCells(const std::vector<ustring>& cells, ustring_view separator) {
  // The length counts the cells before escaping; escapes only make the result longer.
  size_t length = cells.empty() ? 0 : separator.size() * (cells.size() - 1);
  for (const ustring& cell : cells) length += cell.size();
  ustring out;
  out.reserve(length);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += separator;
    // Every cell goes through the escape pass. With "," as separator, {"a,b", "c"} joins to
    // "a{**}b,c".
    AppendEscaped(out, cells[i], FirstToEscape(cells[i]));
  }
  return out;
}

// Any of the three separators ends a cell. An empty text gives one empty cell, and a trailing
// separator gives a trailing empty cell: "a," splits into "a" and "".
std::vector<ustring> SplitCells(ustring_view text) {
  std::vector<ustring> cells;
  size_t begin = 0;
  while (true) {
    size_t end = begin;
    while (end < text.size() && text[end] != u',' && text[end] != u'、' && text[end] != u'，')
      ++end;
    cells.push_back(UnescapeCell(text.substr(begin, end - begin)));
    if (end >= text.size()) break;
    begin = end + 1;
  }
  return cells;
}

// Only a CR LF pair splits; a lone CR or LF stays inside its line. "" gives one empty line, and
// "a\r\n" gives "a" and "".
std::vector<ustring> SplitLines(ustring_view text) {
  std::vector<ustring> lines;
  size_t begin = 0;
  while (true) {
    const size_t end = text.find(kCRLF, begin);
    lines.emplace_back(
        text.substr(begin, end == ustring_view::npos ? ustring_view::npos : end - begin));
    if (end == ustring_view::npos) break;
    begin = end + 2;
  }
  return lines;
}

ustring DictionaryGet(ustring_view dictionary, ustring_view key) {
  // The key counts only at the start of a line and right before "=".
  size_t at = 0;
  while (true) {
    // The search is case-sensitive. After a hit that is not at a line start or is not followed by
    // "=", the search moves on one character. So key "b" in "ab=1\r\nb=2" skips position 1 and
    // answers "2".
    const size_t hit = dictionary.find(key, at);
    // An absent key and a key with an empty value both give the empty text.
    if (hit == ustring_view::npos) return {};
    const bool lineStart =
        hit == 0 || (hit >= 2 && dictionary[hit - 1] == kLF && dictionary[hit - 2] == kCR);
    const size_t equals = hit + key.size();
    if (lineStart && equals < dictionary.size() && dictionary[equals] == u'=') {
      const size_t end = dictionary.find(kCRLF, equals + 1);
      const ustring_view value = dictionary.substr(
          equals + 1, end == ustring_view::npos ? ustring_view::npos : end - equals - 1);
      return ReplaceAll(value, kDictionaryBreak, kCRLF);
    }
    at = hit + 1;
  }
}

ustring DictionaryPut(ustring_view dictionary, ustring_view key, ustring_view value) {
  const ustring line = ustring(key) + u"=" + ReplaceAll(value, kCRLF, kDictionaryBreak);
  if (dictionary.empty()) return line;
  // Wrapping the text in CR LF lets the first and last lines be found with the same needle as any
  // other line. The needle's CR LF then starts exactly where the key's line starts in
  // `dictionary`.
  const ustring wrapped = ustring(kCRLF) + ustring(dictionary) + ustring(kCRLF);
  const ustring needle = ustring(kCRLF) + ustring(key) + u"=";
  const size_t hit = wrapped.find(needle);
  // Only the first line with this key is replaced; without one, the line is appended at the end.
  if (hit == ustring::npos) return ustring(dictionary) + ustring(kCRLF) + line;
  // Positions in `dictionary` are two less than in `wrapped`.
  const size_t begin = hit;
  // This search always succeeds because `wrapped` ends in CR LF. For the last line, `end` equals
  // dictionary.size(), so nothing follows. For example, setting b to 3 in "a=1\r\nb=2" gives begin
  // 5 and end 8, and the result is "a=1\r\nb=3".
  const size_t lineEnd = wrapped.find(kCRLF, hit + 2);
  const size_t end = lineEnd - 2;
  ustring out(dictionary.substr(0, begin));
  out += line;
  if (end < dictionary.size()) out += dictionary.substr(end);
  return out;
}

// Each line is cut at every comma. All cells but the last are escaped, and a cell holding exactly
// one quote switches inQuotes. The state carries over to the next line. While it is on, the comma
// after a cell becomes "{**}", so a quoted comma stays inside one cell. The line "a,b",c is joined
// as "a{**}b",c, which the second cut splits into two parts.
ustring CsvToTable(ustring_view csv) {
  bool inQuotes = false;
  std::vector<ustring> lines;
  for (const ustring& line : SplitLines(csv)) {
    std::vector<ustring> cells;
    size_t begin = 0;
    while (true) {
      const size_t comma = line.find(u',', begin);
      cells.push_back(line.substr(begin, comma == ustring::npos ? ustring::npos : comma - begin));
      if (comma == ustring::npos) break;
      begin = comma + 1;
    }
    ustring joined;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i + 1 == cells.size()) {
        // A quote closed in the last cell ends the quoted field here; otherwise the next line
        // would be read as if it were still inside the quotes.
        if (CountOccurrences(cells[i], u"\"") == 1) inQuotes = !inQuotes;
        joined += cells[i];
        break;
      }
      ustring cell = EscapeCell(cells[i]);
      if (CountOccurrences(cell, u"\"") == 1) inQuotes = !inQuotes;
      joined += cell;
      joined += inQuotes ? u"{**}" : u",";
    }
    std::vector<ustring> parts;
    begin = 0;
    while (true) {
      const size_t comma = joined.find(u',', begin);
      ustring part = joined.substr(begin, comma == ustring::npos ? ustring::npos : comma - begin);
      // Each part goes through StripEnclosing with the quote as both its opening and its closing
      // character.
      parts.push_back(StripEnclosing(part, u'"', u'"'));
      if (comma == ustring::npos) break;
      begin = comma + 1;
    }
    ustring row;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) row += u',';
      row += parts[i];
    }
    lines.push_back(std::move(row));
  }
  ustring out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += kCRLF;
    out += lines[i];
  }
  return out;
}

ustring TableToCsv(ustring_view table) {
  ustring out;
  const std::vector<ustring> rows = SplitLines(table);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += kCRLF;
    const std::vector<ustring> cells = SplitCells(rows[r]);
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += u',';
      const ustring& cell = cells[c];
      // A cell is quoted unless IsNumericLiteral accepts it and unescaping it once more leaves it
      // unchanged. That second test catches a cell that, after SplitCells, still holds an escape
      // sequence.
      if (!IsNumericLiteral(cell) || UnescapeCell(cell) != cell) {
        out += u'"';
        out += cell;
        out += u'"';
      } else {
        out += cell;
      }
    }
  }
  return out;
}

ustring BytesToByteList(std::string_view bytes) {
  ustring out;
  // A byte takes at most three digits plus a comma. An empty input gives an empty text.
  out.reserve(bytes.size() * 4);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += u',';
    // The cast to unsigned char keeps bytes above 127 from printing as negative numbers, so each
    // byte is written as 0 to 255.
    out += IntToText(static_cast<unsigned char>(bytes[i]));
  }
  return out;
}

std::string ByteListToBytes(ustring_view text) {
  ustring normalised(text);
  NormalizeSeparators(normalised);
  std::string bytes;
  size_t begin = 0;
  while (true) {
    const size_t comma = normalised.find(u',', begin);
    const ustring_view piece =
        ustring_view(normalised)
            .substr(begin, comma == ustring::npos ? ustring::npos : comma - begin);
    // A piece that does not parse gives a zero byte, so an empty text gives one zero byte, not
    // none.
    int value = 0;
    if (const auto number = ParseNumber(piece)) {
      // A piece beyond a byte keeps its low eight bits; one beyond any integer gives 0.
      if (const auto integer = ToInt32(*number)) value = *integer;
    }
    // The mask keeps the low eight bits: 300 gives 44 and -1 gives 255.
    bytes.push_back(static_cast<char>(value & 0xFF));
    if (comma == ustring::npos) break;
    begin = comma + 1;
  }
  return bytes;
}

}  // namespace wagora
