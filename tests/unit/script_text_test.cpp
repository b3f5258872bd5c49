// Script files: encoding detection and line ends.
#include "engine/script_text.h"

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

TEST(ScriptTextTest, DetectsEncodingAndNormalisesLineEnds) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a\nb\r\nc\rd", "a\r\nb\r\nc\rd"},
      {"\xEF\xBB\xBF\xE3\x81\x82\n", "あ\r\n"},
      {"\xE3\x81\x82", "あ"},
      {"\x82\xA0\x5C", "あ\\"},           // code page 932
      {"\x82\xA0\xE3\x81\x82", "あ縺?"},  // not UTF-8 as a whole: code page 932 throughout
      {"", ""},
      // An interpreter line is emptied, so the next line is still line 2.
      {"#!/usr/bin/env wagoto\n「あ」を表示\n", "\r\n「あ」を表示\r\n"},
      {"\xEF\xBB\xBF#!/usr/bin/env wagoto\r\nx", "\r\nx"},
      {"#!", ""},
      {" #!x\n", " #!x\r\n"},  // only at the very start
      {"a\n#!x", "a\r\n#!x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(DecodeScriptBytes(c.bytes)), c.text);
  }
}

}  // namespace
}  // namespace wagora::testing
