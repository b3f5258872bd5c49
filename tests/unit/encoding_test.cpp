// EUC-JP, JIS, UTF-8, Base64 and URL encoding.
#include <gtest/gtest.h>

#include "encoding/base64_url.h"
#include "encoding/japanese.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

std::string Hex(std::string_view bytes) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

TEST(EncodingTest, RowCellArithmetic) {
  unsigned j1, j2, s1, s2;
  SjisToJis(0x82, 0xA0, j1, j2);
  EXPECT_EQ(j1, 0x24u);
  EXPECT_EQ(j2, 0x22u);
  JisToSjis(j1, j2, s1, s2);
  EXPECT_EQ(s1, 0x82u);
  EXPECT_EQ(s2, 0xA0u);
}

TEST(EncodingTest, Jis) {
  EXPECT_EQ(Hex(EncodeJis(U("あA"))), "1B 24 42 24 22 1B 28 42 41");
  EXPECT_EQ(Hex(EncodeJis(U("A"))), "1B 28 42 41");
  EXPECT_EQ(Hex(EncodeJis(U("あ"))), "1B 24 42 24 22");
  EXPECT_EQ(ToUtf8(DecodeJis(EncodeJis(U("漢字とkana\r\nｶﾀｶﾅ")))), "漢字とkana\r\r\nｶﾀｶﾅ");
  EXPECT_EQ(ToUtf8(DecodeJis("abc")), "abc");
}

TEST(EncodingTest, Euc) {
  EXPECT_EQ(Hex(EncodeEuc(U("あ"))), "A4 A2");
  EXPECT_EQ(Hex(EncodeEuc(U("ｱ"))), "8E B1");
  EXPECT_EQ(ToUtf8(DecodeEuc("\x8E\xB1")), "ｱ");
  EXPECT_EQ(ToUtf8(DecodeEuc("a\nb")), "a\r\nb");
  EXPECT_EQ(ToUtf8(DecodeEuc(EncodeEuc(U("日本語テキスト①")))), "日本語テキスト①");
  EXPECT_EQ(ToUtf8(DecodeEuc(std::string("a\0b", 3))), "a");
}

TEST(EncodingTest, Utf8) {
  EXPECT_EQ(Hex(EncodeUtf8(U("あ"))), "E3 81 82");
  EXPECT_EQ(ToUtf8(DecodeUtf8("\xE3\x81")), "");
  EXPECT_EQ(ToUtf8(DecodeUtf8("\xF0\x9F\x98\x80")), "");
  EXPECT_EQ(ToUtf8(DecodeUtf8("a\x80" "b", u"?")), "a?b");
  EXPECT_EQ(ToUtf8(DecodeUtf8(EncodeUtf8(U("é漢")))), "é漢");
}

TEST(EncodingTest, Base64) {
  EXPECT_EQ(ToUtf8(EncodeBase64("A")), "QQ==");
  EXPECT_EQ(ToUtf8(EncodeBase64("AB")), "QUI=");
  EXPECT_EQ(ToUtf8(EncodeBase64("ABC")), "QUJD");
  const ustring lines = EncodeBase64(std::string(100, 'x'));
  const size_t br = lines.find(kCRLF);
  EXPECT_EQ(br, 72u);
  EXPECT_EQ(lines.size() - br - 2, 64u);
  EXPECT_EQ(DecodeBase64(U("QUJD")), "ABC");
  EXPECT_EQ(DecodeBase64(U("QU\r\nJD")), "ABC");
  EXPECT_EQ(DecodeBase64(U("QUI=")), "AB");
  EXPECT_EQ(DecodeBase64(U("QQ")), "A");
  EXPECT_EQ(DecodeBase64(lines), std::string(100, 'x'));
}

TEST(EncodingTest, Url) {
  EXPECT_EQ(ToUtf8(UrlEncode("a b")), "a+b");
  EXPECT_EQ(ToUtf8(UrlEncode("\x82\xA0")), "%82%A0");
  EXPECT_EQ(ToUtf8(UrlEncode("\x83\x41")), "%83%41");
  EXPECT_EQ(ToUtf8(UrlEncode("a/b?c=d&e@f.g_h-i*")), "a%2Fb%3Fc%3Dd%26e@f.g_h-i*");
}

}  // namespace
}  // namespace wagora::testing
