// The rich text format reader and writer: what word processors write loads with its formatting,
// what we write loads back the same and reads right in an independent reader (unrtf).
#include "encoding/rtf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace wagora {
namespace {

using platform::RichDocument;
using platform::RichRun;

RichRun TextRun(ustring text) {
  RichRun run;
  run.text = std::move(text);
  return run;
}

platform::RichDocument Read(std::u16string_view text) {
  std::string error;
  auto document = ReadRtf(text, error);
  EXPECT_TRUE(document) << error;
  return document.value_or(RichDocument());
}

TEST(Rtf, WrittenDocumentReadsBackWithItsFormatting) {
  RichDocument document;
  platform::RichParagraph first;
  first.alignment = platform::kAlignCentre;
  RichRun title = TextRun(u"見出し「{重要}」\\");
  title.font = u"ＭＳ 明朝";
  title.size = 16;
  title.bold = true;
  title.colour = 0xFF0000;
  first.runs.push_back(title);
  platform::RichParagraph second;
  second.alignment = platform::kAlignRight;
  RichRun plain = TextRun(u"abc\tｶﾅ ");
  RichRun styled = TextRun(u"斜体と下線と取り消し線😀");
  styled.italic = styled.underline = styled.strike = true;
  styled.colour = 0x0000FF;
  second.runs = {plain, styled};
  document.paragraphs = {first, second};

  const ustring rtf = WriteRtf(document, u"ＭＳ ゴシック", 10.5);
  const RichDocument back = Read(rtf);
  ASSERT_EQ(back.paragraphs.size(), 2u);
  EXPECT_EQ(back.paragraphs[0].alignment, platform::kAlignCentre);
  EXPECT_EQ(back.paragraphs[1].alignment, platform::kAlignRight);
  ASSERT_EQ(back.paragraphs[0].runs.size(), 1u);
  const RichRun& t = back.paragraphs[0].runs[0];
  EXPECT_EQ(t.text, title.text);
  EXPECT_EQ(t.font, u"ＭＳ 明朝");
  EXPECT_EQ(t.size, 16);
  EXPECT_TRUE(t.bold);
  EXPECT_EQ(t.colour, 0xFF0000);
  ASSERT_EQ(back.paragraphs[1].runs.size(), 2u);
  const RichRun& p = back.paragraphs[1].runs[0];
  EXPECT_EQ(p.text, plain.text);
  EXPECT_EQ(p.font, u"ＭＳ ゴシック");  // the base font and size fill what the run left open
  EXPECT_EQ(p.size, 10.5);
  EXPECT_FALSE(p.bold || p.italic || p.underline || p.strike);
  EXPECT_EQ(p.colour, platform::kDefaultColour);
  const RichRun& s = back.paragraphs[1].runs[1];
  EXPECT_EQ(s.text, styled.text);
  EXPECT_TRUE(s.italic && s.underline && s.strike);
  EXPECT_FALSE(s.bold);
  EXPECT_EQ(s.colour, 0x0000FF);
  EXPECT_EQ(PlainTextOf(back), u"見出し「{重要}」\\\r\nabc\tｶﾅ 斜体と下線と取り消し線😀");
  // Only ASCII is written: everything else is escaped.
  for (const char16_t c : rtf) EXPECT_LT(c, 0x80);
}

// As a word processor writes it: code-page bytes under a Japanese font, \u with a fallback to
// skip, groups that hold no text, fields, and a trailing \par.
TEST(Rtf, ReadsWhatWordProcessorsWrite) {
  const std::u16string_view rtf =
      u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
      u"{\\f1\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9{\\*\\panose 0};}}\r\n"
      u"{\\colortbl;\\red0\\green128\\blue0;}{\\*\\generator Writer;}{\\info{\\title T}}\r\n"
      u"\\pard\\qc\\f1\\fs28 \\'93\\'fa\\'96\\'7b\\b \\uc1\\u35486?\\b0 "
      u"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt \\cf1 link}}\\par\r\n"
      u"\\pard\\f0 caf\\'e9 \\ul under\\ulnone  \\i{\\pict 0102}end\\par\r\n}";
  const RichDocument document = Read(rtf);
  ASSERT_EQ(document.paragraphs.size(), 2u);
  EXPECT_EQ(document.paragraphs[0].alignment, platform::kAlignCentre);
  EXPECT_EQ(document.paragraphs[1].alignment, platform::kAlignLeft);
  const auto& runs = document.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, u"日本");
  EXPECT_EQ(runs[0].font, u"ＭＳ 明朝");
  EXPECT_EQ(runs[0].size, 14);
  EXPECT_EQ(runs[1].text, u"語");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[2].text, u"link");
  EXPECT_EQ(runs[2].colour, 0x008000);
  EXPECT_EQ(PlainTextOf(document), u"日本語link\r\ncafé under end");
  EXPECT_TRUE(document.paragraphs[1].runs[1].underline);
  EXPECT_TRUE(document.paragraphs[1].runs.back().italic);
}

TEST(Rtf, BrokenTextIsRefusedWithItsReason) {
  const struct {
    std::u16string_view text;
    std::string reason;
  } cases[] = {
      {u"plain words", "does not begin"},
      {u"{\\rtf1 abc", "not closed"},
      {u"{\\rtf1 abc}}", "closes no group"},
      {u"{\\rtf1 {{{", "not closed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadRtf(c.text, error)) << ToUtf8(c.text);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(ReadRtf(u"{\\rtf1" + ustring(100000, u'{'), error));
  EXPECT_NE(error.find("too deep"), std::string::npos) << error;
  // Numbers too long for any word are cut rather than overflowing.
  EXPECT_TRUE(ReadRtf(u"{\\rtf1\\fs99999999999999999999 x\\u-99999999999999 y}", error));
}

// An independent reader shows the text we write, Japanese included.
TEST(Rtf, UnrtfReadsWhatWeWrite) {
  RichDocument document;
  platform::RichParagraph paragraph;
  RichRun run = TextRun(u"こんにちは、世界 hello");
  run.bold = true;
  paragraph.runs.push_back(run);
  document.paragraphs.push_back(paragraph);
  const std::string path = ::testing::TempDir() + "/wagora_rtf_test.rtf";
  {
    std::ofstream out(path, std::ios::binary);
    out << ToUtf8(WriteRtf(document, u"", 0));
  }
  FILE* pipe = popen(("unrtf --html " + path + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string html;
  char buffer[4096];
  while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) html.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << "unrtf is needed (scripts/bootstrap.sh installs it)";
  std::remove(path.c_str());
  EXPECT_NE(html.find("hello"), std::string::npos) << html;
  EXPECT_NE(html.find("<b>"), std::string::npos) << html;
  // unrtf writes the characters of \u as HTML entities.
  EXPECT_NE(html.find("&#12371;"), std::string::npos) << html;  // こ
  EXPECT_NE(html.find("&#19990;"), std::string::npos) << html;  // 世
}

}  // namespace
}  // namespace wagora
