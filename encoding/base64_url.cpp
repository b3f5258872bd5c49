// Base64 and URL encoding.
#include "encoding/base64_url.h"

namespace wagora {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Output lines hold 72 characters: 100 encoded characters come out as 72, CR LF, then 28.
constexpr size_t kLineLength = 72;

// Inverse of kAlphabet. -1 marks any character outside it, so the decoder can skip it.
int ValueOf(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return -1;
}
}  // namespace

ustring EncodeBase64(std::string_view bytes) {
  ustring encoded;
  encoded.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned b0 = static_cast<unsigned char>(bytes[i]);
    // Bytes past the end read as 0, so the last group's spare bits are zero. One leftover byte
    // gives two characters and "==", two leftover bytes give three characters and "=".
    const unsigned b1 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned b2 = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    encoded.push_back(kAlphabet[b0 >> 2]);
    encoded.push_back(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    encoded.push_back(i + 1 < bytes.size() ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : u'=');
    encoded.push_back(i + 2 < bytes.size() ? kAlphabet[b2 & 63] : u'=');
  }
  ustring out;
  out.reserve(encoded.size() + encoded.size() / kLineLength * 2);
  for (size_t i = 0; i < encoded.size(); i += kLineLength) {
    if (i > 0) out += kCRLF;
    // append with a count past the end takes just the rest, so the last line may be shorter.
    out.append(encoded, i, kLineLength);
  }
  return out;
}

std::string DecodeBase64(ustring_view text, const std::function<void()>& every100) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned group = 0;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The callback runs before characters 100, 200 and so on, never before the first.
    if (every100 && i > 0 && i % 100 == 0) every100();
    const char16_t c = text[i];
    if (c == u'=') break;
    const int value = ValueOf(c);
    if (value < 0) continue;
    // Each character adds 6 bits; four of them fill the 24 bits of three bytes.
    group = (group << 6) | static_cast<unsigned>(value);
    if (++count == 4) {
      out.push_back(static_cast<char>((group >> 16) & 0xFF));
      out.push_back(static_cast<char>((group >> 8) & 0xFF));
      out.push_back(static_cast<char>(group & 0xFF));
      group = 0;
      count = 0;
    }
  }
  // Left over, two characters (12 bits) give one byte and three characters (18 bits) give two,
  // dropping the low padding bits. A single leftover character gives nothing.
  if (count == 2) {
    out.push_back(static_cast<char>((group >> 4) & 0xFF));
  } else if (count == 3) {
    out.push_back(static_cast<char>((group >> 10) & 0xFF));
    out.push_back(static_cast<char>((group >> 2) & 0xFF));
  }
  return out;
}

ustring UrlEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  ustring out;
  out.reserve(bytes.size() * 3);
  auto percent = [&](unsigned b) {
    out.push_back(u'%');
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x80) {
      percent(b);
      // The following byte is taken whatever its value: 0x83 0x41 gives "%83%41", not "%83A".
      if (i + 1 < bytes.size()) percent(static_cast<unsigned char>(bytes[++i]));
    } else if (b == ' ') {
      out.push_back(u'+');
    } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
               b == '@' || b == '*' || b == '-' || b == '.' || b == '_') {
      out.push_back(static_cast<char16_t>(b));
    } else {
      percent(b);
    }
  }
  return out;
}

}  // namespace wagora
