// Number functions: rounding, trigonometry in degrees, roots and logarithms, random numbers, bit
// logic, hexadecimal, colours from RGB and HLS, and the locale's percent and currency texts.
#include <cmath>

#include "engine/api.h"
#include "functions/colour_space.h"
#include "functions/families.h"
#include "functions/locale_format.h"
#include "platform/locale_numbers.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// The language has always measured degrees with pi written as 3.14159.
constexpr double kPi = 3.14159;
constexpr double kDegree = kPi / 180;

// A domain error (a root of a negative number, a logarithm of zero): the result stays empty.
struct DomainError {};

// Writes a computed number; an infinite result is the overflow that the function call reports,
// a result that is not a number an empty one.
void WriteNumber(ustring& result, double value) {
  if (std::isnan(value)) throw DomainError{};
  if (std::isinf(value)) throw NumericOverflow{};
  result = NumberToText(value);
}

double Checked(double value) {
  if (std::isnan(value)) throw DomainError{};
  if (std::isinf(value)) throw NumericOverflow{};
  return value;
}

double WholeArgument(const ustring& arguments) {
  return EvaluateToNumber(arguments);
}

// A number slot: missing or not a number reads as 0.
double NumberSlot(const std::vector<ustring>& pieces, size_t index) {
  return ArgNumber(pieces, index).value_or(0);
}

// An integer slot of 16 or 32 bits: missing or not a number reads as 0, a number outside the
// width is the overflow warning.
int32_t IntegerSlot(const std::vector<ustring>& pieces, size_t index, bool sixteenBits) {
  const auto number = ArgNumber(pieces, index);
  if (!number) return 0;
  std::optional<int32_t> value;
  if (!sixteenBits) {
    value = ToInt32(*number);
  } else if (const auto narrow = ToInt16(*number)) {
    value = *narrow;
  }
  if (!value) throw NumericOverflow{};
  return *value;
}

double PowerOfTen(double places) {
  return Checked(std::pow(10.0, places));
}

// A scaled value as the language shows it: 15 significant digits, so that 0.29 * 100 truncates
// to 29 and not to 28 (its binary value is 28.999999999999996).
double AsShown(double value) {
  return Checked(ToNumber(NumberToText(Checked(value))));
}

// x scaled by 10^places, the whole part taken by `whole`, and scaled back.
template <typename Whole>
double AtPlaces(double x, double places, Whole whole) {
  if (places >= 0) {
    const double scale = PowerOfTen(places);
    return whole(AsShown(x * scale)) / scale;
  }
  const double scale = PowerOfTen(-places);
  return whole(AsShown(x / scale)) * scale;
}

void TruncateFunction(ustring& result, const ustring& arguments) {
  const auto pieces = SplitArguments(arguments, true, 2);
  const double x = NumberSlot(pieces, 0);
  const double places = NumberSlot(pieces, 1);
  WriteNumber(result, AtPlaces(x, places, [](double v) { return std::trunc(v); }));
}

void FloorFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::floor(EvaluateToNumber(EvaluateCopy(arguments))));
}

void RoundFunction(ustring& result, const ustring& arguments) {
  const auto pieces = SplitArguments(arguments, true, 2);
  const double x = NumberSlot(pieces, 0);
  double place = NumberSlot(pieces, 1);
  // The place counts the decimal that is rounded, one further than the kept decimals.
  if (place > 0) place -= 1;
  const double half = x < 0 ? -0.5 : 0.5;
  WriteNumber(result, AtPlaces(x, place, [half](double v) { return std::trunc(v + half); }));
}

void CeilingFunction(ustring& result, const ustring& arguments) {
  const auto pieces = SplitArguments(arguments, true, 2);
  const double x = NumberSlot(pieces, 0);
  const double places = NumberSlot(pieces, 1);
  WriteNumber(result, AtPlaces(x, places, [](double v) { return std::floor(v + 0.9); }));
}

void AbsoluteFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::fabs(WholeArgument(arguments)));
}

void SquareRootFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::sqrt(WholeArgument(arguments)));
}

void ExponentialFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::exp(WholeArgument(arguments)));
}

void LogarithmFunction(ustring& result, const ustring& arguments) {
  const double x = WholeArgument(arguments);
  if (x <= 0) return;
  WriteNumber(result, std::log(x));
}

void SineFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::sin(WholeArgument(arguments) * kDegree));
}

void CosineFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::cos(WholeArgument(arguments) * kDegree));
}

void TangentFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::tan(WholeArgument(arguments) * kDegree));
}

void RadianFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, WholeArgument(arguments) * kDegree);
}

void ArcTangentFunction(ustring& result, const ustring& arguments) {
  WriteNumber(result, std::atan(WholeArgument(arguments)));
}

// The arc sine and cosine come from the arc tangent; at ±1, where that formula divides by zero,
// the limits (±π/2, and 0 or π) are the answers.
void ArcSineFunction(ustring& result, const ustring& arguments) {
  const double x = WholeArgument(arguments);
  if (std::fabs(x) > 1) return;
  if (std::fabs(x) == 1) return WriteNumber(result, std::copysign(2 * std::atan(1.0), x));
  WriteNumber(result, std::atan(x / std::sqrt(1 - x * x)));
}

void ArcCosineFunction(ustring& result, const ustring& arguments) {
  const double x = WholeArgument(arguments);
  if (std::fabs(x) > 1) return;
  if (std::fabs(x) == 1) return WriteNumber(result, x > 0 ? 0.0 : 4 * std::atan(1.0));
  WriteNumber(result, std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0));
}

void PiFunction(ustring& result, const ustring&) {
  result = NumberToText(kPi);
}

void RandomFunction(ustring& result, const ustring& arguments) {
  const double r = NextRandom();
  const auto range = ToInt32(EvaluateToNumber(arguments) + 1);
  if (!range) {
    ShowCatalogueError(ErrorId::NumberTooLarge, kIconError);
    return;
  }
  result = NumberToText(std::floor(*range * static_cast<double>(r)));
}

template <typename Operation>
void BitFunction(ustring& result, const ustring& arguments, Operation operation) {
  const auto pieces = SplitArguments(arguments, true, 2);
  const int32_t a = IntegerSlot(pieces, 0, false);
  const int32_t b = IntegerSlot(pieces, 1, false);
  result = IntToText(operation(a, b));
}

void OrFunction(ustring& result, const ustring& arguments) {
  BitFunction(result, arguments, [](int32_t a, int32_t b) { return a | b; });
}
void AndFunction(ustring& result, const ustring& arguments) {
  BitFunction(result, arguments, [](int32_t a, int32_t b) { return a & b; });
}
void XorFunction(ustring& result, const ustring& arguments) {
  BitFunction(result, arguments, [](int32_t a, int32_t b) { return a ^ b; });
}
void EquivalenceFunction(ustring& result, const ustring& arguments) {
  BitFunction(result, arguments, [](int32_t a, int32_t b) { return ~(a ^ b); });
}
void ImplicationFunction(ustring& result, const ustring& arguments) {
  BitFunction(result, arguments, [](int32_t a, int32_t b) { return ~a | b; });
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

void DecimalFunction(ustring& result, const ustring& arguments) {
  const ustring half = platform::ToHalfWidth(EvaluateCopy(arguments));
  ustring_view text = half;
  if (text.size() >= 2 && text[0] == u'&' && (text[1] == u'h' || text[1] == u'H')) {
    text.remove_prefix(2);
  }
  double sum = 0;
  for (const char16_t c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return;
    sum = Checked(sum * 16 + digit);
  }
  WriteNumber(result, sum);
}

// Negative numbers show their 32-bit two's complement (FFFFFFFF for -1), as hexadecimal texts
// of colours and flags are read back.
void HexadecimalFunction(ustring& result, const ustring& arguments) {
  const auto value = ToInt32(WholeArgument(arguments));
  if (!value) throw NumericOverflow{};
  uint32_t n = static_cast<uint32_t>(*value);
  ustring digits;
  do {
    digits.insert(digits.begin(), u"0123456789ABCDEF"[n % 16]);
    n /= 16;
  } while (n != 0);
  result = digits;
}

// The colour text "&h" with red, green and blue as two upper-case hexadecimal digits each.
ustring ColourText(int32_t colour) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  ustring text = u"&h";
  for (int shift = 0; shift <= 16; shift += 8) {
    const int part = (colour >> shift) & 0xFF;
    text += kDigits[part >> 4];
    text += kDigits[part & 0xF];
  }
  return text;
}

// Channels above 255 count as 255; a negative channel is no colour.
void RgbFunction(ustring& result, const ustring& arguments) {
  const auto pieces = SplitArguments(arguments, true, 3);
  int32_t colour = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t channel = IntegerSlot(pieces, i, true);
    if (channel < 0) return;
    colour |= std::min(channel, 255) << (8 * i);
  }
  result = ColourText(colour);
}

void HlsFunction(ustring& result, const ustring& arguments) {
  const auto pieces = SplitArguments(arguments, true, 3);
  const int32_t hue = IntegerSlot(pieces, 0, true);
  const int32_t luminance = IntegerSlot(pieces, 1, true);
  const int32_t saturation = IntegerSlot(pieces, 2, true);
  if (const auto colour = ColourFromHls(hue, luminance, saturation)) {
    result = ColourText(*colour);
  }
}

void PercentFunction(ustring& result, const ustring& arguments) {
  if (const auto value = ParseNumber(EvaluateCopy(arguments))) {
    result = platform::PercentText(*value).value_or(ustring());
  }
}

void CurrencyFunction(ustring& result, const ustring& arguments) {
  if (const auto value = ParseNumber(EvaluateCopy(arguments))) {
    result = platform::CurrencyText(*value).value_or(ustring());
  }
}

const FunctionRow kRows[] = {
    {u"パーセント", PercentFunction},
    {u"通貨形式", CurrencyFunction},
    {u"ＲＧＢ", RgbFunction},
    {u"ＨＬＳ", HlsFunction},
    {u"１０進数", DecimalFunction},
    {u"１６進数", HexadecimalFunction},
    {u"切り捨て", TruncateFunction},
    {u"小数切り捨て", FloorFunction},
    {u"サイン", SineFunction},
    {u"コサイン", CosineFunction},
    {u"タンジェント", TangentFunction},
    {u"四捨五入", RoundFunction},
    {u"絶対値", AbsoluteFunction},
    {u"平方根", SquareRootFunction},
    {u"べき乗", ExponentialFunction},
    {u"乱数", RandomFunction},
    {u"ログ", LogarithmFunction},
    {u"論理和", OrFunction},
    {u"論理包含", ImplicationFunction},
    {u"排他的論理和", XorFunction},
    {u"論理等価", EquivalenceFunction},
    {u"論理積", AndFunction},
    {u"アークタンジェント", ArcTangentFunction},
    {u"ラジアン", RadianFunction},
    {u"円周率", PiFunction},
    {u"アークサイン", ArcSineFunction},
    {u"アークコサイン", ArcCosineFunction},
    {u"切り上げ", CeilingFunction},
};

}  // namespace

const std::span<const FunctionRow> kNumberFunctionTable(kRows);

}  // namespace wagora
