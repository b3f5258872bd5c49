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

// The whole argument read as a number (0 when it reads as none).
double WholeArgument(CallArguments& args) {
  return ToNumber(args.Evaluate());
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

void TruncateFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const double x = args.Number(0).value_or(0);
  const double places = args.Number(1).value_or(0);
  WriteNumber(result, AtPlaces(x, places, [](double v) { return std::trunc(v); }));
}

void FloorFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::floor(EvaluateToNumber(args.Evaluate())));
}

void RoundFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const double x = args.Number(0).value_or(0);
  double place = args.Number(1).value_or(0);
  // The place counts the decimal that is rounded, one further than the kept decimals.
  if (place > 0) place -= 1;
  const double half = x < 0 ? -0.5 : 0.5;
  WriteNumber(result, AtPlaces(x, place, [half](double v) { return std::trunc(v + half); }));
}

void CeilingFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const double x = args.Number(0).value_or(0);
  const double places = args.Number(1).value_or(0);
  WriteNumber(result, AtPlaces(x, places, [](double v) { return std::floor(v + 0.9); }));
}

void AbsoluteFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::fabs(WholeArgument(args)));
}

void SquareRootFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::sqrt(WholeArgument(args)));
}

void ExponentialFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::exp(WholeArgument(args)));
}

void LogarithmFunction(ustring& result, CallArguments& args) {
  const double x = WholeArgument(args);
  if (x <= 0) return;
  WriteNumber(result, std::log(x));
}

void SineFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::sin(WholeArgument(args) * kDegree));
}

void CosineFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::cos(WholeArgument(args) * kDegree));
}

void TangentFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::tan(WholeArgument(args) * kDegree));
}

void RadianFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, WholeArgument(args) * kDegree);
}

void ArcTangentFunction(ustring& result, CallArguments& args) {
  WriteNumber(result, std::atan(WholeArgument(args)));
}

// The arc sine and cosine come from the arc tangent; at ±1, where that formula divides by zero,
// the limits (±π/2, and 0 or π) are the answers.
void ArcSineFunction(ustring& result, CallArguments& args) {
  const double x = WholeArgument(args);
  if (std::fabs(x) > 1) return;
  if (std::fabs(x) == 1) return WriteNumber(result, std::copysign(2 * std::atan(1.0), x));
  WriteNumber(result, std::atan(x / std::sqrt(1 - x * x)));
}

void ArcCosineFunction(ustring& result, CallArguments& args) {
  const double x = WholeArgument(args);
  if (std::fabs(x) > 1) return;
  if (std::fabs(x) == 1) return WriteNumber(result, x > 0 ? 0.0 : 4 * std::atan(1.0));
  WriteNumber(result, std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0));
}

void PiFunction(ustring& result, CallArguments&) {
  result = NumberToText(kPi);
}

void RandomFunction(ustring& result, CallArguments& args) {
  const double r = NextRandom();
  const auto range = ToInt32(WholeArgument(args) + 1);
  if (!range) {
    ShowCatalogueError(ErrorId::NumberTooLarge, kIconError);
    return;
  }
  result = NumberToText(std::floor(*range * static_cast<double>(r)));
}

template <typename Operation>
void BitFunction(ustring& result, CallArguments& args, Operation operation) {
  args.EvaluateFirst(2);
  const int32_t a = args.Integer(0);
  const int32_t b = args.Integer(1);
  result = IntToText(operation(a, b));
}

void OrFunction(ustring& result, CallArguments& args) {
  BitFunction(result, args, [](int32_t a, int32_t b) { return a | b; });
}
void AndFunction(ustring& result, CallArguments& args) {
  BitFunction(result, args, [](int32_t a, int32_t b) { return a & b; });
}
void XorFunction(ustring& result, CallArguments& args) {
  BitFunction(result, args, [](int32_t a, int32_t b) { return a ^ b; });
}
void EquivalenceFunction(ustring& result, CallArguments& args) {
  BitFunction(result, args, [](int32_t a, int32_t b) { return ~(a ^ b); });
}
void ImplicationFunction(ustring& result, CallArguments& args) {
  BitFunction(result, args, [](int32_t a, int32_t b) { return ~a | b; });
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

void DecimalFunction(ustring& result, CallArguments& args) {
  const ustring half = platform::ToHalfWidth(args.Evaluate());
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
void HexadecimalFunction(ustring& result, CallArguments& args) {
  const auto value = ToInt32(WholeArgument(args));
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
void RgbFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  int32_t colour = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t channel = args.Short(i);
    if (channel < 0) return;
    colour |= std::min(channel, 255) << (8 * i);
  }
  result = ColourText(colour);
}

void HlsFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const int32_t hue = args.Short(0);
  const int32_t luminance = args.Short(1);
  const int32_t saturation = args.Short(2);
  if (const auto colour = ColourFromHls(hue, luminance, saturation)) {
    result = ColourText(*colour);
  }
}

void PercentFunction(ustring& result, CallArguments& args) {
  if (const auto value = ParseNumber(args.Evaluate())) {
    result = platform::PercentText(*value).value_or(ustring());
  }
}

void CurrencyFunction(ustring& result, CallArguments& args) {
  if (const auto value = ParseNumber(args.Evaluate())) {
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
