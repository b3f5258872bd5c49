// The colour rule: a value is a colour number, a colour word of table 206 (with or without 色 or
// いろ after it), &hRRGGBB, &h and the eight digits of a colour value, or # and a decimal colour
// value. Colour values keep blue in their high byte, as the window system of the language stores
// them; the platform keeps red there.
#include "gui/colours.h"

#include <cmath>

#include "base/resources.h"
#include "engine/api.h"
#include "platform/widgets.h"

namespace wagora::gui {

namespace {

using platform::kSystemColor;

constexpr int kResourceColourWords = 206;
// Bit of a colour value that marks a system colour; its low byte is the colour's index.
constexpr uint32_t kSystemColourValue = 0x80000000u;

// The sixteen standard colours by number, as 0xRRGGBB.
constexpr int kStandardColours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Numbers 16 to 22: button face, window text, desktop, tooltip, active and inactive title bar,
// selection; as indexes of the system colours.
constexpr int kSystemIndexes[7] = {15, 8, 1, 24, 2, 3, 13};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The number of up to `count` hex digits from `start`; digits missing or wrong count as 0.
uint32_t HexNumber(ustring_view text, size_t start, size_t count) {
  uint32_t number = 0;
  for (size_t i = start; i < start + count; ++i) {
    const int digit = i < text.size() ? HexDigit(text[i]) : 0;
    number = number * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
  }
  return number;
}

int FromColourValue(uint32_t value) {
  if (value & kSystemColourValue) return kSystemColor + static_cast<int>(value & 0xFF);
  const uint32_t red = value & 0xFF, green = (value >> 8) & 0xFF, blue = (value >> 16) & 0xFF;
  return static_cast<int>((red << 16) | (green << 8) | blue);
}

int FromNumber(double number) {
  if (!std::isfinite(number)) return 0;
  const double whole = std::round(number);
  if (whole >= 0 && whole < 16) return kStandardColours[static_cast<int>(whole)];
  if (whole >= 16 && whole <= 22)
    return kSystemColor + kSystemIndexes[static_cast<int>(whole) - 16];
  return 0;
}

std::optional<int> FromWritten(ustring_view text) {
  if (text.size() >= 2 && text[0] == u'&' && (text[1] == u'h' || text[1] == u'H')) {
    if (text.size() == 10) return FromColourValue(HexNumber(text, 2, 8));
    return static_cast<int>((HexNumber(text, 2, 2) << 16) | (HexNumber(text, 4, 2) << 8) |
                            HexNumber(text, 6, 2));
  }
  if (!text.empty() && text[0] == u'#') {
    const double number = ToNumber(text.substr(1));
    if (!std::isfinite(number) || number < 0 || number > 4294967295.0) return 0;
    return FromColourValue(static_cast<uint32_t>(number));
  }
  if (const std::optional<double> number = ParseNumber(text)) return FromNumber(*number);
  return std::nullopt;
}

}  // namespace

int ColourFromText(ustring_view value) {
  const ustring text = TrimAllBlanks(value);
  if (const std::optional<int> colour = FromWritten(text)) return *colour;
  ustring word = LookupResourceTable(kResourceColourWords, text);
  if (word.empty() && EndsWith(text, u"色")) {
    word = LookupResourceTable(kResourceColourWords, ustring_view(text).substr(0, text.size() - 1));
  }
  if (word.empty() && EndsWith(text, u"いろ")) {
    word = LookupResourceTable(kResourceColourWords, ustring_view(text).substr(0, text.size() - 2));
  }
  if (word.empty()) return 0;
  return FromWritten(word).value_or(0);
}

ustring ColourText(int colour) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  uint32_t value = static_cast<uint32_t>(colour);
  int digits = 6;
  if (colour >= kSystemColor) {
    value = kSystemColourValue | static_cast<uint32_t>(colour - kSystemColor);
    digits = 8;
  }
  ustring text = u"&h";
  for (int i = digits - 1; i >= 0; --i) text += kDigits[(value >> (4 * i)) & 0xF];
  return text;
}

}  // namespace wagora::gui
