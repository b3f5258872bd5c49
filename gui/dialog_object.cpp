// The property words of 選択ウィンドウ over the common-dialog object's members.
#include "gui/dialog_object.h"

#include <algorithm>
#include <cmath>

#include "dialogs/comdlg.h"
#include "engine/api.h"
#include "gui/colours.h"
#include "gui/property_table.h"

namespace wagora::gui {
namespace {

using dialogs::Comdlg;

// The named-constant tables of the three detailed-settings words.
constexpr int kColourFlagWords = 208;
constexpr int kFontFlagWords = 209;
constexpr int kFileFlagWords = 210;

// Maps each of the three detailed-settings words to its table of named constants and gives 0 for
// any other word, so callers can use the result as a test: Read checks it against 0 and
// WriteWritten tests it in an if-initialiser.
int FlagTableOf(ustring_view word) {
  if (word == u"色の詳細設定") return kColourFlagWords;
  if (word == u"フォントの詳細設定") return kFontFlagWords;
  if (word == u"ファイルの詳細設定") return kFileFlagWords;
  return 0;
}

// NaN and the infinities become 0. Any other number is rounded with nearbyint in the current
// rounding mode, which is to nearest-even by default, so 2.5 gives 2 and 3.5 gives 4. The result
// then passes through int64 to int32.
int32_t NumberToInt32(double number) {
  if (!std::isfinite(number)) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(std::nearbyint(number)));
}

// Returns the address of the comdlg member that a style word names, so Read and WriteWritten share
// one lookup. Any other word gives nullptr, and both callers then fall through to their next
// branch.
bool* StyleFlag(Comdlg& comdlg, ustring_view word) {
  if (word == u"太字") return &comdlg.FontBold;
  if (word == u"斜体") return &comdlg.FontItalic;
  if (word == u"下線") return &comdlg.FontUnderline;
  if (word == u"取り消し線") return &comdlg.FontStrikethrough;
  return nullptr;
}

// Boolean properties read as the texts 1 and 0.
ustring BoolText(bool value) {
  return value ? u"1" : u"0";
}

// Keeps no dialog state of its own. Each read and write goes to the process-wide comdlg from
// TheComdlg, which the 選択 command also opens and changes.
class DialogPlainObject final : public PlainObject {
 public:
  const ustring& Name() const override { return name_; }

  // ファイル名 and フォルダ名 both read the one FileName member, and every flag word reads the same Flags
  // value whichever table it names.
  PlainAccess Read(ustring_view word, ustring& value) override {
    Comdlg& comdlg = dialogs::TheComdlg();
    if (word == u"ファイル名" || word == u"フォルダ名") {
      value = comdlg.FileName;
    } else if (word == u"フィルタ") {
      value = comdlg.Filter;
    } else if (word == u"タイトル") {
      value = comdlg.DialogTitle;
    } else if (FlagTableOf(word) != 0 || word == u"フラグ") {
      value = IntToText(comdlg.Flags);
    } else if (word == u"キャンセル") {
      value = BoolText(comdlg.Cancel);
    } else if (word == u"フォント名") {
      value = comdlg.FontName;
    } else if (word == u"フォントサイズ") {
      // The font size reads as a whole number, rounded like NumberToInt32.
      value = IntToText(static_cast<long long>(std::nearbyint(comdlg.FontSize)));
    } else if (word == u"色") {
      value = ColourText(comdlg.Color);
    } else if (bool* flag = StyleFlag(comdlg, word)) {
      value = BoolText(*flag);
    } else if (word == u"作成した色") {
      // Custom colours read as their colour texts joined by commas in stored order; the value is
      // empty when CustColors is empty.
      value.clear();
      for (size_t i = 0; i < comdlg.CustColors.size(); ++i) {
        if (i > 0) value += u',';
        value += ColourText(comdlg.CustColors[i]);
      }
    } else {
      // For an unknown word the value is left as the caller passed it.
      return PlainAccess::kUnknownWord;
    }
    return PlainAccess::kOk;
  }

  // Both kinds of write go through WriteWritten, which evaluates the raw text itself as each word
  // needs.
  PlainAccess Write(ustring_view word, const ustring& value) override {
    return WriteWritten(word, value);
  }

  PlainAccess WriteWritten(ustring_view word, const ustring& raw) override {
    Comdlg& comdlg = dialogs::TheComdlg();
    if (const int table = FlagTableOf(word)) {
      // The flag words of the dialog are named constants while the value is evaluated, so
      // that 複数選択＋上書き確認 is their sum.
      comdlg.Flags = NumberToInt32(ToNumber(EvaluateWithConstants(table, raw)));
      return PlainAccess::kOk;
    }
    if (word == u"色") {
      // The colour is taken from the written form of raw through MakeWrittenValue, not from
      // EvaluateCopy.
      comdlg.Color = ColourFromText(MakeWrittenValue(raw).value);
      return PlainAccess::kOk;
    }
    // キャンセル and 作成した色 can only be read: writing them reports an unknown word before raw is
    // evaluated.
    if (word == u"キャンセル" || word == u"作成した色") return PlainAccess::kUnknownWord;
    // Evaluated once for all the remaining words, so an unknown word is still evaluated before it
    // is reported at the end.
    const ustring value = EvaluateCopy(raw);
    if (word == u"ファイル名" || word == u"フォルダ名") {
      comdlg.FileName = value;
    } else if (word == u"フィルタ") {
      comdlg.Filter = value;
    } else if (word == u"タイトル") {
      comdlg.DialogTitle = value;
    } else if (word == u"フラグ") {
      comdlg.Flags = NumberToInt32(ToNumber(value));
    } else if (word == u"フォント名") {
      comdlg.FontName = value;
    } else if (word == u"フォントサイズ") {
      // Kept as a 16-bit integer, as the dialog takes it; a size beyond that range is cut to it
      // rather than wrapped round into a small size.
      comdlg.FontSize = std::clamp(NumberToInt32(ToNumber(value)), 0, 32767);
    } else if (bool* flag = StyleFlag(comdlg, word)) {
      *flag = ToNumber(value) != 0;
    } else {
      return PlainAccess::kUnknownWord;
    }
    return PlainAccess::kOk;
  }

 private:
  ustring name_{kDialogWord};
};

}  // namespace

// A function-local static, made on the first call; every later call returns that same instance.
std::shared_ptr<PlainObject> DialogObject() {
  static const std::shared_ptr<PlainObject> object = std::make_shared<DialogPlainObject>();
  return object;
}

}  // namespace wagora::gui
