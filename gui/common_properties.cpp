// The words every window and control has, and the words of windows.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "base/resources.h"
#include "engine/api.h"
#include "gui/colours.h"
#include "gui/docking.h"
#include "gui/drawing_commands.h"
#include "gui/intrinsic_properties.h"
#include "media/canvases.h"

namespace wagora::gui {

namespace {

using platform::kNoWidget;
using platform::PropertyResult;
using platform::PropertyValue;
using K = platform::WidgetKind;
using P = platform::WidgetProperty;
using F = ValueForm;

// Resource table that WriteCursor searches to turn a pointer word into a pointer number.
constexpr int kResourceCursorWords = 207;
// Longer texts than this do not fit the platform's text boxes.
constexpr size_t kTextLimit = 65535;

// One bit per widget kind, so the low kWidgetKindCount bits are set: with 5 kinds this is (1 << 5)
// - 1 = 0b11111. kControls is every kind except the window.
constexpr uint32_t kAllKinds = (1u << platform::kWidgetKindCount) - 1;
constexpr uint32_t kWindows = platform::KindBit(K::kWindow);
constexpr uint32_t kControls = kAllKinds & ~kWindows;

// Every property read and write in this file goes through the widget service of the running UI.
platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

// A failed Get, or a value that is neither int nor bool, gives 0, so a caller cannot tell a
// missing property from a zero one. A bool gives 1 or 0.
int IntOf(platform::WidgetId widget, P property) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != PropertyResult::kOk) return 0;
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return 0;
}

// Rounds half away from zero and then clamps to the int range. For example, "2.6" gives 3, "-2.5"
// gives -3 and "1e12" gives 2147483647. A non-finite number gives 0.
int IntValue(ustring_view text) {
  const double number = ToNumber(text);
  return std::isfinite(number)
             ? static_cast<int>(std::clamp(std::round(number), -2147483648.0, 2147483647.0))
             : 0;
}

// Trims before comparing, so " 中央 " also counts as centre.
bool IsCentre(ustring_view text) {
  return TrimAllBlanks(text) == u"中央";
}

// An ObjectRef with no control stands for its window itself.
bool IsWindow(const ObjectRef& object) {
  return object.control == kNoWidget;
}

// 中央 along one axis: a window is centred on the screen, a control in its container's inside.
int CentredAt(const ObjectRef& object, P axis) {
  // X pairs with width and Y with height. The result is (outer extent - own extent) / 2 in integer
  // division: a 600-wide window on a 1920-wide screen lands at 660. A control wider than its
  // container's inside gets a negative position.
  const bool across = axis == P::kX;
  const int size = IntOf(object.Widget(), across ? P::kWidth : P::kHeight);
  if (IsWindow(object)) {
    const platform::ScreenPoint screen = Ui().ScreenSize();
    return ((across ? screen.x : screen.y) - size) / 2;
  }
  const platform::WidgetId container = Widgets().ParentOf(object.control);
  return (IntOf(container, across ? P::kClientWidth : P::kClientHeight) - size) / 2;
}

// Both axes share this step, so 中央 works for 横, 縦, 位置 and the X and Y of 位置と大きさ alike.
void WriteAxis(const ObjectRef& object, P axis, ustring_view text) {
  Widgets().Set(object.Widget(), axis, IsCentre(text) ? CentredAt(object, axis) : IntValue(text));
}

// Only the write needs logic, because of 中央. The row reads X as a plain number.
void WriteLeft(const ObjectRef& object, const WrittenValue& value) {
  WriteAxis(object, P::kX, value.value);
}

void WriteTop(const ObjectRef& object, const WrittenValue& value) {
  WriteAxis(object, P::kY, value.value);
}

// A single 中央 centres both axes. Otherwise the value is an "x,y" list and each part may itself be
// 中央. For example, "中央,10" centres X and sets Y to 10, and a one-part list moves only X.
void WritePosition(const ObjectRef& object, const WrittenValue& value) {
  if (IsCentre(value.value)) {
    WriteAxis(object, P::kX, value.value);
    WriteAxis(object, P::kY, value.value);
    return;
  }
  const std::vector<ustring> parts = ListParts(value);
  WriteAxis(object, P::kX, parts[0]);
  if (parts.size() > 1) WriteAxis(object, P::kY, parts[1]);
}

// A word's index is its window state number (0 標準, 1 最小化, 2 最大化). The 状態 row uses the same array
// as its word list, so the order serves both.
constexpr std::u16string_view kStateWords[] = {u"標準", u"最小化", u"最大化"};

// A window state word or number; -1 for any other text.
int StateOf(ustring_view text) {
  // Only the three words match. A numeral such as "2" also gives -1, and each caller then handles
  // numbers itself.
  const ustring word = TrimAllBlanks(text);
  for (int i = 0; i < 3; ++i) {
    if (word == kStateWords[i]) return i;
  }
  return -1;
}

// On a window, a single non-list value that is a state word sets the state instead of the size.
// For example, 大きさ set to 最大化 maximizes the window. Any other value writes the width, then the
// height when a second part is given.
void WriteSize(const ObjectRef& object, const WrittenValue& value) {
  if (IsWindow(object) && !value.isList) {
    if (const int state = StateOf(value.value); state >= 0) {
      Widgets().Set(object.Widget(), P::kWindowState, state);
      return;
    }
  }
  const std::vector<ustring> parts = ListParts(value);
  Widgets().Set(object.Widget(), P::kWidth, IntValue(parts[0]));
  if (parts.size() > 1) Widgets().Set(object.Widget(), P::kHeight, IntValue(parts[1]));
}

// Builds "x,y,width,height", such as "10,20,300,200". Windows get a fifth part, the state number,
// so the text can be written back through WriteBounds.
void ReadBounds(const ObjectRef& object, ustring& value) {
  const P parts[] = {P::kX, P::kY, P::kWidth, P::kHeight};
  for (const P part : parts) {
    if (part != P::kX) value += u',';
    value += NumberToText(IntOf(object.Widget(), part));
  }
  if (IsWindow(object)) value += u',' + NumberToText(IntOf(object.Widget(), P::kWindowState));
}

// The fifth part, which only windows take, accepts a state word or a number. It is applied before
// the four numbers. Missing parts leave their properties unchanged, and X and Y may be 中央.
void WriteBounds(const ObjectRef& object, const WrittenValue& value) {
  const std::vector<ustring> parts = ListParts(value);
  if (IsWindow(object) && parts.size() > 4) {
    const int state = StateOf(parts[4]);
    Widgets().Set(object.Widget(), P::kWindowState, state >= 0 ? state : IntValue(parts[4]));
  }
  const P order[] = {P::kX, P::kY, P::kWidth, P::kHeight};
  for (size_t k = 0; k < 4 && k < parts.size(); ++k) WriteAxis(object, order[k], parts[k]);
}

// Texts longer than 65535 are refused with an error and the widget keeps its old text. The 名前 row
// writes the same property with no such limit.
void WriteContent(const ObjectRef& object, const WrittenValue& value) {
  if (value.value.size() > kTextLimit) {
    ShowCatalogueError(ErrorId::TextTooLong, kIconError);
    return;
  }
  Widgets().Set(object.Widget(), P::kText, value.value);
}

// A custom pointer reads back as its file name. Every other pointer reads as its number, and so
// does a custom one whose file cannot be read.
void ReadCursor(const ObjectRef& object, ustring& value) {
  const int number = IntOf(object.Widget(), P::kMousePointer);
  if (number == platform::kCursorCustom) {
    PropertyValue file;
    if (Widgets().Get(object.Widget(), P::kCursorFile, file) == PropertyResult::kOk) {
      value = std::get<ustring>(file);
      return;
    }
  }
  value = NumberToText(number);
}

// A number, a word of the pointer table, or the picture file of a pointer of the script's own.
void WriteCursor(const ObjectRef& object, const WrittenValue& value) {
  // The value is tried in this order: a number, a word of table 207, a file name, and finally
  // pointer 0. For example, "3" sets pointer 3.
  const ustring text = TrimAllBlanks(value.value);
  if (ParseNumber(text)) {
    Widgets().Set(object.Widget(), P::kMousePointer, IntValue(text));
    return;
  }
  // A negative result means the word is not in the table.
  if (const long number = LookupResourceNumber(kResourceCursorWords, text); number >= 0) {
    Widgets().Set(object.Widget(), P::kMousePointer, static_cast<int>(number));
    return;
  }
  // Only texts longer than three characters are tried as files, and a kBadValue result is reported
  // as file not found. A shorter unknown word, such as "ab", falls through to pointer 0.
  if (text.size() > 3) {
    if (Widgets().Set(object.Widget(), P::kCursorFile, text) == PropertyResult::kBadValue) {
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, text);
    }
    return;
  }
  Widgets().Set(object.Widget(), P::kMousePointer, 0);
}

void WritePicture(const ObjectRef& object, const WrittenValue& value) {
  // A window and a picture box take the picture into their drawing, where it is read back and
  // drawn over; the widget keeps the file's name.
  const auto kind = Widgets().KindOf(object.Widget());
  // The file name is recorded only when loading into the drawing succeeds. A blank value goes to
  // the plain property write below instead.
  if (kind && media::IsCanvasKind(*kind) && !TrimAllBlanks(value.value).empty()) {
    if (LoadPictureFromScript(object.Widget(), value.value))
      Widgets().Set(object.Widget(), P::kPictureFile, value.value);
    return;
  }
  // Other kinds, and blank values, set the widget's picture file directly. Only kBadValue is
  // reported.
  if (Widgets().Set(object.Widget(), P::kPictureFile, value.value) == PropertyResult::kBadValue) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, value.value);
  }
}

// A window's or picture box's new background colour also paints over its drawing, as clearing it
// would: what was drawn on the old colour is gone.
void WriteBackground(const ObjectRef& object, const WrittenValue& value) {
  // The drawing is cleared only after the platform accepted the colour. Widgets without an
  // existing canvas skip the clearing.
  if (Widgets().Set(object.Widget(), P::kBackColor, ColourFromText(value.value)) !=
      PropertyResult::kOk)
    return;
  if (media::Canvas* canvas = media::ExistingCanvas(object.Widget())) media::ClearCanvas(*canvas);
}

// Texts the platform has no place for, kept by the widget: 情報 and the written form of アイコン.
std::unordered_map<platform::WidgetId, ustring>& Infos() {
  // A function-local static built on first use and keyed by widget id.
  static std::unordered_map<platform::WidgetId, ustring> infos;
  return infos;
}
std::unordered_map<platform::WidgetId, ustring>& IconTexts() {
  // Holds the アイコン text exactly as written, icon number included, so reading it returns what the
  // script wrote.
  static std::unordered_map<platform::WidgetId, ustring> texts;
  return texts;
}

void ReadInfo(const ObjectRef& object, ustring& value) {
  // A widget never given 情報 leaves the value as it was passed in.
  const auto found = Infos().find(object.Widget());
  if (found != Infos().end()) value = found->second;
}

void WriteInfo(const ObjectRef& object, const WrittenValue& value) {
  // Any text is accepted and replaces the previous one.
  Infos()[object.Widget()] = value.value;
}

ustring NameOf(const ObjectRef& object) {
  // A window goes by its tag, or by ウィンドウ when the tag is empty.
  if (!IsWindow(object)) return ControlName(object.control);
  return object.window->tag.empty() ? ustring(u"ウィンドウ") : object.window->tag;
}

void ReadObjectName(const ObjectRef& object, ustring& value) {
  value = NameOf(object);
}

void ReadHandle(const ObjectRef& object, ustring& value) {
  // The handle is the widget id written as a number.
  value = NumberToText(object.Widget());
}

// The controls of the kind in the window, element 0 (the template) left out.
void ReadObjectCount(const ObjectRef& object, ustring& value) {
  // The set counts each id once even when several names lead to the same control. If the object
  // has no ControlInfo, the count is 0. A template plus three elements of its kind gives 3.
  const ControlInfo* info = FindControlInfo(object.control);
  std::unordered_set<platform::WidgetId> counted;
  for (const auto& [name, id] : object.window->objects) {
    const ControlInfo* other = FindControlInfo(id);
    if (other && info && other->kind == info->kind && other->number != 0) counted.insert(id);
  }
  value = NumberToText(static_cast<double>(counted.size()));
}

void ReadObjectNumber(const ObjectRef& object, ustring& value) {
  const ControlInfo* info = IsWindow(object) ? nullptr : FindControlInfo(object.control);
  // Windows, and controls with no ControlInfo, report an error and leave the value unchanged.
  if (!info) {
    ShowCatalogueError(ErrorId::PropertyNotForObject, kIconError, u"オブジェクト番号");
    return;
  }
  value = NumberToText(info->number);
}

void ReadContainer(const ObjectRef& object, ustring& value) {
  const platform::WidgetId container = Widgets().ParentOf(object.control);
  // A control placed directly on the window reads the window's name, and any other container reads
  // its control name.
  if (container == object.window->id) {
    value = NameOf({object.window, kNoWidget});
  } else {
    value = ControlName(container);
  }
}

void WriteContainer(const ObjectRef& object, const WrittenValue& value) {
  // The lookup can change Sono(), so it is saved and restored to keep the object being written as
  // the current one. An unknown name moves nothing.
  const ObjectRef saved = Sono();
  const ObjectRef container = FindObject(WrittenWord(value.value), false);
  Sono() = saved;
  if (container) Widgets().Reparent(object.control, container.Widget());
}

void WriteLayer(const ObjectRef& object, const WrittenValue& value) {
  // Only whether the number is 0 matters, since ZOrder takes one flag: 1 and 5 act alike.
  Widgets().ZOrder(object.Widget(), value.number == 0);
}

// A word's index is its dock number 0 to 4, and the 配置 row reads through the same array.
constexpr std::u16string_view kDockWords[] = {u"なし", u"上側", u"下側", u"左側", u"右側"};

void WriteDock(const ObjectRef& object, const WrittenValue& value) {
  const ustring word = TrimAllBlanks(value.value);
  // A number is taken first and a matching word overrides it. DockControl runs only when the
  // platform accepted the value.
  int dock = IntValue(word);
  for (int i = 0; i < 5; ++i) {
    if (word == kDockWords[i]) dock = i;
  }
  if (Widgets().Set(object.control, P::kDock, dock) == PropertyResult::kOk) {
    DockControl(object.control);
  }
}

// The desktop's fonts carry every character set: the set a script names changes nothing.
void WriteNothing(const ObjectRef&, const WrittenValue&) {}

// ---- Windows

void ReadIcon(const ObjectRef& object, ustring& value) {
  // Returns the text kept by WriteIcon; a window without one leaves the value as passed in.
  const auto found = IconTexts().find(object.Widget());
  if (found != IconTexts().end()) value = found->second;
}

// A file name, optionally followed by a comma and the number of the icon in the file: the
// platform's icon files hold one picture, so the number picks nothing.
void WriteIcon(const ObjectRef& object, const WrittenValue& value) {
  // Only the first list part is the file. When it fails, the previously kept text stays as it was.
  const ustring file = ListParts(value)[0];
  if (Widgets().Set(object.Widget(), P::kIconFile, file) == PropertyResult::kBadValue) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, file);
    return;
  }
  IconTexts()[object.Widget()] = value.value;
}

// The index is the stored initial state. The order differs from kStateWords: 中央 is index 1 and 最大化
// comes before 最小化.
constexpr std::u16string_view kInitialStateWords[] = {u"標準", u"中央", u"最大化", u"最小化"};

void ReadInitialState(const ObjectRef& object, ustring& value) {
  // The clamp makes an out-of-range stored value still read as a word.
  value = ustring(kInitialStateWords[std::clamp(object.window->initialState, 0, 3)]);
}

void WriteInitialState(const ObjectRef& object, const WrittenValue& value) {
  const ustring word = TrimAllBlanks(value.value);
  // A number is taken first and a word overrides it. The result is clamped, so 7 is stored as 3
  // (最小化) and -1 as 0. The state lives on the window record, not the widget.
  int state = IntValue(word);
  for (int i = 0; i < 4; ++i) {
    if (word == kInitialStateWords[i]) state = i;
  }
  object.window->initialState = std::clamp(state, 0, 3);
}

// A window without a title bar, or one that fills the screen, cannot be moved by the user.
void ReadFixedPosition(const ObjectRef& object, ustring& value) {
  // State 2 is 最大化 in kStateWords. This row has no write.
  const int style = IntOf(object.Widget(), P::kWindowStyle);
  const bool fixed = style == static_cast<int>(platform::WindowStyle::kBorderless) ||
                     style == static_cast<int>(platform::WindowStyle::kFullScreen) ||
                     IntOf(object.Widget(), P::kWindowState) == 2;
  value = fixed ? u"1" : u"0";
}

// A word's index is the window style number.
constexpr std::u16string_view kWindowStyleWords[] = {u"標準",   u"固定",       u"縁無し",
                                                     u"ツール", u"固定ツール", u"フルスクリーン"};

// One reads and writes a single property in the given form. Two joins two properties as a list
// such as "x,y". Logic has no properties and leaves everything to its functions. Written keeps a
// row's reading and adds a write.
constexpr PropertyRow One(std::u16string_view word, uint32_t kinds, F form, P property) {
  return {word, kinds, form, {property}, 1};
}
constexpr PropertyRow Two(std::u16string_view word, uint32_t kinds, P first, P second) {
  return {word, kinds, F::kList, {first, second}, 2};
}
constexpr PropertyRow Logic(std::u16string_view word, uint32_t kinds, PropertyReadFn read,
                            PropertyWriteFn write) {
  return {word, kinds, F::kText, {}, 0, {}, read, write};
}
// A row whose properties read as its form and whose words need logic when written.
constexpr PropertyRow Written(PropertyRow row, PropertyWriteFn write) {
  row.write = write;
  return row;
}

// Rows only windows have.
constexpr PropertyRow kWindowRows[] = {
    One(u"中の幅", kWindows, F::kNumber, P::kClientWidth),
    One(u"中の高さ", kWindows, F::kNumber, P::kClientHeight),
    Two(u"中の大きさ", kWindows, P::kClientWidth, P::kClientHeight),
    {u"状態", kWindows, F::kWords, {P::kWindowState}, 1, kStateWords},
    {u"種類", kWindows, F::kWords, {P::kWindowStyle}, 1, kWindowStyleWords},
    Logic(u"アイコン", kWindows, ReadIcon, WriteIcon),
    One(u"透明度", kWindows, F::kNumber, P::kTransparency),
    One(u"最前面", kWindows, F::kBool, P::kAlwaysOnTop),
    Logic(u"初期状態", kWindows, ReadInitialState, WriteInitialState),
    One(u"タスクバー表示", kWindows, F::kBool, P::kShowInTaskbar),
    One(u"最小化ボタン", kWindows, F::kBool, P::kMinimizeBox),
    One(u"最大化ボタン", kWindows, F::kBool, P::kMaximizeBox),
    One(u"システムメニュー", kWindows, F::kBool, P::kSystemMenu),
    Logic(u"位置固定", kWindows, ReadFixedPosition, nullptr),
};

// 名前 and 内容 write the same property, but only 内容 enforces the text limit. The two drag-and-drop
// spellings lead to one property. Rows with no write function are read-only, and 階層 and 文字セット have
// no read.
constexpr PropertyRow kCommonRows[] = {
    Written(Two(u"位置", kAllKinds, P::kX, P::kY), WritePosition),
    Written(Two(u"大きさ", kAllKinds, P::kWidth, P::kHeight), WriteSize),
    Logic(u"位置と大きさ", kAllKinds, ReadBounds, WriteBounds),
    Written(One(u"横", kAllKinds, F::kNumber, P::kX), WriteLeft),
    Written(One(u"縦", kAllKinds, F::kNumber, P::kY), WriteTop),
    One(u"幅", kAllKinds, F::kNumber, P::kWidth),
    One(u"高さ", kAllKinds, F::kNumber, P::kHeight),
    One(u"名前", kAllKinds, F::kText, P::kText),
    Written(One(u"内容", kAllKinds, F::kText, P::kText), WriteContent),
    One(u"表示", kAllKinds, F::kBool, P::kVisible),
    One(u"有効", kAllKinds, F::kBool, P::kEnabled),
    One(u"色", kAllKinds, F::kColour, P::kForeColor),
    Written(One(u"背景", kAllKinds, F::kColour, P::kBackColor), WriteBackground),
    One(u"透明色", kAllKinds, F::kColour, P::kMaskColor),
    One(u"塗りつぶし色", kAllKinds, F::kColour, P::kFillColor),
    Written(One(u"絵", kAllKinds, F::kText, P::kPictureFile), WritePicture),
    One(u"タブインデックス", kAllKinds, F::kNumber, P::kTabIndex),
    One(u"タブ移動", kAllKinds, F::kBool, P::kTabStop),
    One(u"フォント名", kAllKinds, F::kText, P::kFontName),
    One(u"フォントサイズ", kAllKinds, F::kNumber, P::kFontSize),
    One(u"太字", kAllKinds, F::kBool, P::kFontBold),
    One(u"斜体", kAllKinds, F::kBool, P::kFontItalic),
    One(u"下線", kAllKinds, F::kBool, P::kFontUnderline),
    One(u"取り消し線", kAllKinds, F::kBool, P::kFontStrike),
    Logic(u"文字セット", kAllKinds & ~platform::KindSet(K::kShape, K::kLine), nullptr,
          WriteNothing),
    Logic(u"マウスカーソル", kAllKinds & ~platform::KindSet(K::kShape, K::kLine), ReadCursor,
          WriteCursor),
    One(u"ヒント", kAllKinds, F::kText, P::kToolTip),
    Logic(u"ハンドル", kAllKinds, ReadHandle, nullptr),
    Logic(u"オブジェクト名", kAllKinds, ReadObjectName, nullptr),
    Logic(u"オブジェクト数", kControls, ReadObjectCount, nullptr),
    Logic(u"オブジェクト番号", kAllKinds, ReadObjectNumber, nullptr),
    One(u"ドラッグ＆ドロップ", kAllKinds, F::kBool, P::kAcceptsFiles),
    One(u"ドラッグ&ドロップ", kAllKinds, F::kBool, P::kAcceptsFiles),
    Written({u"配置", kControls, F::kWords, {P::kDock}, 1, kDockWords}, WriteDock),
    Logic(u"表示場所", kControls, ReadContainer, WriteContainer),
    Logic(u"階層", kAllKinds, nullptr, WriteLayer),
    Logic(u"情報", kAllKinds, ReadInfo, WriteInfo),
};

}  // namespace

// Returns the static array as a span.
std::span<const PropertyRow> CommonPropertyRows() {
  return kCommonRows;
}

// Returns the static array as a span.
std::span<const PropertyRow> WindowPropertyRows() {
  return kWindowRows;
}

void InstallIntrinsicProperties() {
  // Registers the window words first, then each kind's words, then the common words.
  RegisterPropertyRows(WindowPropertyRows());
  RegisterPropertyRows(ControlPropertyRows());
  RegisterPropertyRows(CommonPropertyRows());
  // A frame has the common words alone; any other word reads empty and writes nothing.
  RegisterQuietKinds(platform::KindBit(K::kFrame));
}

}  // namespace wagora::gui
