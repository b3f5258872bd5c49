// 書式: the formatting service applied to a value text.
#include "functions/format.h"

#include "engine/api.h"
#include "functions/locale_format.h"

namespace wagora {

ustring FormatValue(const ustring& value, const ustring& format) {
  if (format.empty()) return value;
  switch (KindOfFormat(format)) {
    case FormatKind::kText:
      return FormatText(value, format);
    case FormatKind::kDate: {
      // A date text, or a number read as a serial date (days since 1899-12-30).
      auto moment = platform::ReadDate(value);
      if (!moment) {
        if (const auto serial = ParseNumber(value)) moment = platform::DateFromSerial(*serial);
      }
      return moment ? FormatDate(*moment, format) : value;
    }
    case FormatKind::kNumber:
      break;
  }
  const auto number = ParseNumber(value);
  return number ? FormatNumber(*number, format) : value;
}

void FormatFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  result = FormatValue(args.Text(0), args.Text(1));
}

}  // namespace wagora
