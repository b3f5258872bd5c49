// The drawing commands, the turtle's moves and the drawing settings. What is drawn is decided by
// media/; this file finds the canvas and reads the arguments as the language writes them.
#include "gui/drawing_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gui/colours.h"
#include "gui/drawing_place.h"
#include "gui/extended_controls.h"
#include "gui/registry.h"
#include "media/canvases.h"
#include "media/pictures.h"
#include "media/turtle.h"

namespace wagora::gui {

namespace {

using media::Canvas;
using media::Turtle;
using platform::kNoWidget;

// An index past the argument list gives an empty text, so callers test emptiness to find a missing
// argument. The static lets the reference stay valid.
const ustring& Arg(const StatementRecord& record, size_t index) {
  static const ustring kNone;
  return index < record.Args.size() ? record.Args[index] : kNone;
}

// Binds the one extra particle to the statement and returns the text found for it, empty when the
// statement has none.
ustring BindOne(StatementRecord& record, const char16_t* particle) {
  std::vector<ustring> slots = {particle};
  BindExtraParticles(record, slots);
  return slots[0];
}

// The number of a move or turn: the statement's object; message 36 when there is none.
std::optional<double> MoveNumber(const StatementRecord& record) {
  const ustring text = TrimAllBlanks(record.Object);
  // An empty object is not evaluated. A number that is empty either as written or after evaluation
  // gets the message.
  const ustring value = text.empty() ? ustring() : TrimAllBlanks(EvaluateCopy(text));
  if (value.empty()) {
    ShowCatalogueError(ErrorId::InvalidCommandNumber, kIconInformation);
    return std::nullopt;
  }
  const double number = ToNumber(value);
  // A value that is not finite moves or turns by 0 instead of failing.
  return std::isfinite(number) ? number : 0;
}

int ColourOf(ustring_view raw) {
  return ColourFromText(EvaluateCopy(raw));
}

// Places the turtle (位置, and the へ point of 点 and 書け): 中央 is the middle of the canvas.
void PlaceTurtle(Canvas& canvas, ustring_view raw) {
  // 中央 is matched on the trimmed, written form. The client size is halved exactly, so a width of
  // 301 gives x 150.5.
  if (WrittenWord(TrimAllBlanks(raw)) == u"中央") {
    platform::PropertyValue width, height;
    Ui().Widgets().Get(canvas.widget, platform::WidgetProperty::kClientWidth, width);
    Ui().Widgets().Get(canvas.widget, platform::WidgetProperty::kClientHeight, height);
    canvas.x = std::get<int>(width) / 2.0;
    canvas.y = std::get<int>(height) / 2.0;
  } else {
    const auto [x, y] = ReadPair(raw);
    // Stored through float, the single precision the current point keeps.
    canvas.x = static_cast<float>(x);
    canvas.y = static_cast<float>(y);
  }
  TurtleMoved();
}

void Forward(StatementRecord& record, double sign) {
  // The number is checked before the canvas, so a missing number shows its message even when there
  // is no canvas.
  const auto distance = MoveNumber(record);
  if (!distance) return;
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  media::Forward(*canvas, *distance * sign);
  TurtleMoved();
}

void ForwardCommand(StatementRecord& record, RunContext&) {
  Forward(record, 1);
}

void BackwardCommand(StatementRecord& record, RunContext&) {
  Forward(record, -1);
}

void Turn(StatementRecord& record, double sign) {
  const auto angle = MoveNumber(record);
  if (!angle) return;
  // Turning changes only the shared turtle heading and needs no canvas.
  media::Turn(*angle * sign);
  TurtleMoved();
}

void RightCommand(StatementRecord& record, RunContext&) {
  // Right is a negative turn, as in StepCommand where 右 turns by -90.
  Turn(record, -1);
}

void LeftCommand(StatementRecord& record, RunContext&) {
  Turn(record, 1);
}

void PenDownCommand(StatementRecord&, RunContext&) {
  // The pen state belongs to the shared turtle, not to a canvas, so it holds across canvases.
  Turtle().penDown = true;
}

void PenUpCommand(StatementRecord&, RunContext&) {
  Turtle().penDown = false;
}

void ShowTurtle(bool visible) {
  // TurtleImage is given the wanted visibility; when it gives no widget nothing is shown or
  // hidden.
  const platform::WidgetId turtle = TurtleImage(visible);
  if (turtle == kNoWidget) return;
  Ui().Widgets().Set(turtle, platform::WidgetProperty::kVisible, visible);
  TurtleMoved();
}

void AppearCommand(StatementRecord&, RunContext&) {
  ShowTurtle(true);
}

void HideCommand(StatementRecord&, RunContext&) {
  ShowTurtle(false);
}

// 「長さ,深さ,角度」で枝.
void BranchCommand(StatementRecord& record, RunContext&) {
  const ustring with = BindOne(record, u"で");
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  // The で part holds length, depth and angle in that order.
  const auto [length, depth, angle] = ReadTriple(with);
  // Deeper than this the branches are shorter than a pixel and their number is beyond drawing.
  const int levels = static_cast<int>(std::clamp(std::trunc(depth), -1.0, 20.0));
  media::Branch(*canvas, static_cast<float>(length), levels, static_cast<float>(angle));
  TurtleMoved();
}

void PointCommand(StatementRecord& record, RunContext&) {
  const ustring with = BindOne(record, u"で");
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  // With a へ target, the で part is the colour (kept as the pen colour) and the target is the
  // place; without a target the で part is the place. Either way the point goes at the resulting
  // current point.
  if (!record.Target.empty()) {
    if (!with.empty()) Turtle().penColour = ColourOf(with);
    PlaceTurtle(*canvas, record.Target);
  } else if (!with.empty()) {
    PlaceTurtle(*canvas, with);
  }
  media::DrawPoint(*canvas, canvas->x, canvas->y, Turtle().penColour);
}

// Corners are whole pixels, as the language passes them on as integers.
double Whole(double value) {
  // Clamps to ±2e9 and rounds halves away from zero, so 3.5 gives 4 and -2.5 gives -3; a value
  // that is not finite gives 0.
  return std::isfinite(value) ? std::round(std::clamp(value, -2.0e9, 2.0e9)) : 0;
}

void LineCommand(StatementRecord& record, RunContext&) {
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  // A second argument moves the start point first. The first argument is the end, and that end
  // becomes the current point, so successive lines join up.
  if (!Arg(record, 1).empty()) {
    const auto [x, y] = ReadPair(Arg(record, 1));
    canvas->x = Whole(x);
    canvas->y = Whole(y);
  }
  const auto [x2, y2] = ReadPair(Arg(record, 0));
  media::DrawLine(*canvas, canvas->x, canvas->y, Whole(x2), Whole(y2), Turtle().penColour);
  canvas->x = Whole(x2);
  canvas->y = Whole(y2);
}

bool Filled(const StatementRecord& record) {
  // Filling is asked for only by a third argument that reads exactly 塗りつぶ after trimming.
  return TrimAllBlanks(Arg(record, 2)) == u"塗りつぶ";
}

void CircleCommand(StatementRecord& record, RunContext&) {
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  // The size is the first argument. The ellipse is drawn at the current point, which the optional
  // second argument sets, and drawing does not move the point.
  const auto [w, h] = ReadPair(Arg(record, 0));
  if (!Arg(record, 1).empty()) {
    const auto [x, y] = ReadPair(Arg(record, 1));
    canvas->x = Whole(x);
    canvas->y = Whole(y);
  }
  media::DrawEllipse(*canvas, canvas->x, canvas->y, Whole(w), Whole(h), Turtle().penColour,
                     Filled(record));
}

void BoxCommand(StatementRecord& record, RunContext&) {
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  if (!Arg(record, 1).empty()) {
    const auto [x, y] = ReadPair(Arg(record, 1));
    canvas->x = Whole(x);
    canvas->y = Whole(y);
  }
  double x2, y2;
  // A へ target is the opposite corner. Otherwise the first argument is a width and height added to
  // the start point: from (10,20) with 30,40 the corner is (40,60), which becomes the current
  // point.
  if (!record.Target.empty()) {
    const auto [x, y] = ReadPair(record.Target);
    x2 = Whole(x), y2 = Whole(y);
  } else {
    const auto [w, h] = ReadPair(Arg(record, 0));
    x2 = canvas->x + Whole(w), y2 = canvas->y + Whole(h);
  }
  media::DrawBox(*canvas, canvas->x, canvas->y, x2, y2, Turtle().penColour, Filled(record));
  canvas->x = x2;
  canvas->y = y2;
}

void FillCommand(StatementRecord& record, RunContext&) {
  const ustring with = BindOne(record, u"で");
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  // The fill starts at the target or the current point and leaves the current point where it was.
  // A で colour is used for this fill only, unlike 点 and 書け, which keep it as the pen colour.
  double x = canvas->x, y = canvas->y;
  if (!record.Target.empty()) {
    const auto point = ReadPair(record.Target);
    x = Whole(point[0]), y = Whole(point[1]);
  }
  media::Fill(*canvas, x, y, with.empty() ? Turtle().penColour : ColourOf(with));
}

void WriteCommand(StatementRecord& record, RunContext&) {
  const ustring with = BindOne(record, u"で");
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  // A で colour becomes the pen colour for later drawing too.
  if (!with.empty()) Turtle().penColour = ColourOf(with);
  if (!record.Target.empty()) PlaceTurtle(*canvas, record.Target);
  ustring text = EvaluateCopy(record.Object);
  // Removing \n first means both \r\n and a lone \r break lines, while a lone \n vanishes.
  std::erase(text, u'\n');
  const double x0 = canvas->x, y0 = canvas->y;
  // Each line of a text with line breaks goes under the one before; the next text starts below.
  size_t start = 0;
  double y = y0, width = 0;
  for (;;) {
    const size_t end = text.find(u'\r', start);
    const ustring_view line = ustring_view(text).substr(start, end - start);
    width = media::WriteText(*canvas, x0, y, line, Turtle().penColour);
    if (end == ustring::npos) break;
    // The line step is the height of あ in the canvas font, or 12 when it cannot be measured.
    const auto size = platform::MeasureText(u"あ", media::FontOf(canvas->widget));
    y += size ? size->second : 12;
    start = end + 1;
  }
  // A single line leaves the current point just after the text on the same line. Several lines
  // leave it at the starting x, one line below the last line written; width holds only the last
  // line's width.
  if (text.find(u'\r') == ustring::npos) {
    canvas->x = x0 + width;
    canvas->y = y0;
  } else {
    canvas->x = x0;
    const auto size = platform::MeasureText(u"あ", media::FontOf(canvas->widget));
    canvas->y = y + (size ? size->second : 12);
  }
  PendingEventPass(PassKind::kBusy);
}

void Stamp(StatementRecord& record, bool scaled) {
  const ustring with = scaled ? BindOne(record, u"で") : ustring();
  Canvas* canvas = CurrentCanvas();
  if (!canvas) return;
  const platform::Raster& picture = TurtlePictureShown();
  // Without a target the picture is centred on the current point: a 32×32 picture at (100,100) has
  // its corner at (84,84). A target gives the corner directly.
  double x = canvas->x - picture.width / 2.0, y = canvas->y - picture.height / 2.0;
  if (!record.Target.empty()) {
    const auto point = ReadPair(record.Target);
    x = static_cast<float>(point[0]), y = static_cast<float>(point[1]);
  }
  double sx = 1, sy = 1;
  if (scaled) {
    const auto scale = ReadPair(with);
    // Each scale factor is clamped to ±1000, and a negative factor is passed on as it is.
    sx = std::clamp(scale[0], -1000.0, 1000.0), sy = std::clamp(scale[1], -1000.0, 1000.0);
  }
  media::Stamp(*canvas, picture, x, y, sx * picture.width, sy * picture.height);
}

void StampCommand(StatementRecord& record, RunContext&) {
  Stamp(record, false);
}

void ScaledStampCommand(StatementRecord& record, RunContext&) {
  Stamp(record, true);
}

// 進: 「ボタン1」を前へ「10」だけ進 moves an object along the turtle's heading (右 and 左 turn the
// heading first, 後ろ goes backwards); nothing is drawn and the current point stays.
void StepCommand(StatementRecord& record, RunContext&) {
  const ustring by = BindOne(record, u"だけ");
  const ObjectRef object = FindObject(WrittenWord(TrimAllBlanks(record.Object)), true);
  // Only a non-plain object can be moved. A way other than 前, 後ろ, 右 or 左 does nothing, checked
  // before any turn; a turn by 右 or 左 stays on the turtle heading afterwards.
  if (!object || object.plain) return;
  const ustring way(WrittenWord(TrimAllBlanks(record.Target)));
  double distance = ToNumber(EvaluateCopy(by));
  // A distance that is not finite moves by 0.
  if (!std::isfinite(distance)) distance = 0;
  if (way == u"右") {
    media::Turn(-90);
  } else if (way == u"左") {
    media::Turn(90);
  } else if (way == u"後ろ") {
    distance = -distance;
  } else if (way != u"前") {
    return;
  }
  const platform::WidgetId widget = object.Widget();
  platform::PropertyValue left, top;
  if (Ui().Widgets().Get(widget, platform::WidgetProperty::kX, left) !=
          platform::PropertyResult::kOk ||
      Ui().Widgets().Get(widget, platform::WidgetProperty::kY, top) !=
          platform::PropertyResult::kOk)
    return;
  const double angle = Turtle().heading * media::kRadiansPerDegree;
  const double x = std::get<int>(left) + distance * std::cos(angle);
  // Screen y grows downwards, so the sine is subtracted: at heading 90 a step of 10 moves the
  // object 10 up, and at heading 0 it moves 10 to the right.
  const double y = std::get<int>(top) - distance * std::sin(angle);
  Ui().Widgets().Set(widget, platform::WidgetProperty::kX,
                     static_cast<int>(std::lround(std::clamp(x, -1.0e9, 1.0e9))));
  Ui().Widgets().Set(widget, platform::WidgetProperty::kY,
                     static_cast<int>(std::lround(std::clamp(y, -1.0e9, 1.0e9))));
  TurtleMoved();
}

// クリア: the drawing of the window or picture box named, or of the current canvas, is painted
// over with its background.
void ClearCommand(StatementRecord& record, RunContext&) {
  // The name comes from the object, or from the target when there is no object. With no name the
  // current canvas widget is cleared.
  const ustring_view name = WrittenWord(record.Object.empty() ? record.Target : record.Object);
  platform::WidgetId widget = CanvasWidget();
  if (!name.empty()) {
    const ObjectRef object = FindObject(name, false);
    if (!object) return;
    widget = object.Widget();
    const auto kind = Ui().Widgets().KindOf(widget);
    // A control that is not a canvas kind is cleared as a control. A widget whose kind is unknown
    // falls through to the canvas lookup, and a widget with no canvas is left alone.
    if (kind && !media::IsCanvasKind(*kind)) {
      ClearControl(widget);
      return;
    }
  }
  if (Canvas* canvas = media::CanvasOf(widget)) media::ClearCanvas(*canvas);
}

// ---- Settings

void ColourSetting(StatementRecord& record, RunContext&) {
  Turtle().penColour = ColourOf(record.Object);
}

void ShapeSetting(StatementRecord& record, RunContext&) {
  const ustring trimmed = TrimAllBlanks(record.Object);
  const ustring_view raw = WrittenWord(trimmed);
  // Any of the three turtle spellings restores the default shape and sizes the turtle image to
  // that picture. Anything else is evaluated as a picture file, and a file that cannot be read
  // leaves the shape as it was.
  if (raw == u"かめ" || raw == u"亀" || raw == u"カメ") {
    Turtle().defaultShape = true;
    const platform::WidgetId turtle = TurtleImage(true);
    const platform::Raster& picture = TurtlePictureShown();
    Ui().Widgets().Set(turtle, platform::WidgetProperty::kWidth, picture.width);
    Ui().Widgets().Set(turtle, platform::WidgetProperty::kHeight, picture.height);
    TurtleMoved();
    return;
  }
  platform::Raster picture;
  if (!media::ReadPictureFile(EvaluateCopy(record.Object), picture)) return;
  Turtle().defaultShape = false;
  SetTurtlePicture(picture);
}

void PositionSetting(StatementRecord& record, RunContext&) {
  if (Canvas* canvas = CurrentCanvas()) PlaceTurtle(*canvas, record.Object);
}

void PlaceSetting(StatementRecord& record, RunContext&) {
  const ObjectRef object = FindObject(record.Object, false);
  if (!object || object.plain) return;
  const auto kind = Ui().Widgets().KindOf(object.Widget());
  // Only a canvas kind becomes the drawing place; any other object is ignored without a message.
  if (!kind || !media::IsCanvasKind(*kind)) return;
  SetCanvasWidget(object.Widget());
}

void HeadingSetting(StatementRecord& record, RunContext&) {
  const double bearing = ToNumber(EvaluateCopy(record.Object));
  // A bearing that is not finite becomes 0.
  media::SetBearing(std::isfinite(bearing) ? bearing : 0);
  TurtleMoved();
}

void WidthSetting(StatementRecord& record, RunContext&) {
  const double width = ToNumber(EvaluateCopy(record.Object));
  if (Canvas* canvas = CurrentCanvas()) {
    // A pen wider than any picture draws nothing more.
    canvas->lineWidth = std::isfinite(width) ? std::clamp(width, 1.0, 10000.0) : 1;
  }
}

void JpegProgressiveSetting(StatementRecord& record, RunContext&) {
  const auto value = ParseNumber(EvaluateCopy(record.Object));
  // Progressive saving is on only for a value of exactly 1. Any other number, or a text that is
  // not a number, turns it off.
  media::SetJpegProgressive(value && *value == 1);
}

void JpegQualitySetting(StatementRecord& record, RunContext&) {
  const auto value = ParseNumber(EvaluateCopy(record.Object));
  // Rounds half to even, so 50.5 gives 50. A value of 101 shows the message but is still kept,
  // while an unreadable value shows the message and stores 0.
  const auto quality = value ? ToInt32(RoundHalfEven(*value)) : std::nullopt;
  if (!quality || *quality < 0 || *quality > 100) {
    ShowCatalogueError(ErrorId::InvalidNumber, kIconInformation, record.Object);
  }
  // Kept even when out of range, as the language does; saving brings it within 1 to 100.
  media::SetJpegQuality(quality ? *quality : 0);
}

// Each row pairs a command word with its handler; the settings and functions below are laid out
// the same way.
const HandlerRow kCommandRows[] = {
    {u"前へ", ForwardCommand},
    {u"後ろへ", BackwardCommand},
    {u"右へ", RightCommand},
    {u"左へ", LeftCommand},
    {u"下げ", PenDownCommand},
    {u"上げ", PenUpCommand},
    {u"出て", AppearCommand},
    {u"隠れ", HideCommand},
    {u"枝", BranchCommand},
    {u"点", PointCommand},
    {u"線", LineCommand},
    {u"円", CircleCommand},
    {u"四角形", BoxCommand},
    {u"塗れ", FillCommand},
    {u"書け", WriteCommand},
    {u"スタンプ", StampCommand},
    {u"大きくスタンプ", ScaledStampCommand},
    {u"クリア", ClearCommand},
    {u"進", StepCommand},
};

const HandlerRow kSettingRows[] = {
    {u"色", ColourSetting},
    {u"形", ShapeSetting},
    {u"位置", PositionSetting},
    {u"場所", PlaceSetting},
    {u"向き", HeadingSetting},
    {u"太さ", WidthSetting},
    {u"JPEGプログレッシブ", JpegProgressiveSetting},
    {u"JPEG圧縮率", JpegQualitySetting},
};

// ---- Functions

// 色: the colour of a point of the canvas, its current point without arguments.
void PixelColour(ustring& result, CallArguments& args) {
  const platform::WidgetId widget = CanvasWidget();
  double x = 0, y = 0;
  // Without arguments the point is the existing canvas's current point, or (0,0) when there is
  // none. With arguments, the first two numbers are taken and a missing one counts as 0.
  if (TrimAllBlanks(args.Written()).empty()) {
    if (media::Canvas* canvas = media::ExistingCanvas(widget)) x = canvas->x, y = canvas->y;
  } else {
    args.EvaluateFirst(2);
    x = args.Number(0).value_or(0);
    y = args.Number(1).value_or(0);
  }
  const std::optional<int> colour = media::PixelAt(widget, x, y);
  // A point whose colour cannot be read gives the text &hFFFFFFFF.
  result = colour ? ColourText(*colour) : u"&hFFFFFFFF";
}

// The current point is kept in single precision, as the turtle computes it, and reads with the
// seven significant digits such a number has.
ustring SingleText(double value) {
  char text[32];
  // Rounding through float and seven significant digits reads 0.1 as 0.1 rather than 0.100000001,
  // and 123456.78 as 123456.8.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(static_cast<float>(value)));
  return NumberToText(std::strtod(text, nullptr));
}

void CurrentX(ustring& result, CallArguments&) {
  media::Canvas* canvas = media::ExistingCanvas(CanvasWidget());
  // The existing canvas of the drawing place comes first, then CurrentCanvas; with neither the
  // position reads 0.
  if (!canvas) canvas = CurrentCanvas();
  result = SingleText(canvas ? canvas->x : 0);
}

void CurrentY(ustring& result, CallArguments&) {
  media::Canvas* canvas = media::ExistingCanvas(CanvasWidget());
  if (!canvas) canvas = CurrentCanvas();
  result = SingleText(canvas ? canvas->y : 0);
}

void PenColour(ustring& result, CallArguments&) {
  // The pen colour passes through DrawnColour before it is written as a colour text.
  result = ColourText(media::DrawnColour(Turtle().penColour));
}

const FunctionRow kFunctionRows[] = {
    {u"色", PixelColour},
    {u"アイコンの横", CurrentX},
    {u"アイコンの縦", CurrentY},
    {u"アイコンの色", PenColour},
};

}  // namespace

// Gives false when the object text cannot be a name, or the object is missing, plain, of unknown
// kind, or neither an image nor a canvas. Gives true once a save was attempted; an image whose
// picture file cannot be read saves nothing but still gives true.
bool SavePictureFromScript(const ustring& objectText, const ustring& targetText) {
  // A text to save is never looked up as an object: only a name could be one.
  if (!MayNameObject(objectText)) return false;
  const ObjectRef object = FindObject(objectText, true);
  if (!object || object.plain) return false;
  const platform::WidgetId widget = object.Widget();
  const auto kind = Ui().Widgets().KindOf(widget);
  if (!kind) return false;
  const ustring path = EvaluateCopy(targetText);
  if (*kind == platform::WidgetKind::kImage) {
    // An image keeps no drawing: the turtle's picture, or the picture file it shows.
    if (widget == TurtleImage(false)) {
      media::SaveRaster(TurtlePictureShown(), path);
    } else {
      platform::PropertyValue file;
      // An image other than the turtle saves the picture file named by its property, read again
      // from disk.
      Ui().Widgets().Get(widget, platform::WidgetProperty::kPictureFile, file);
      platform::Raster picture;
      if (media::ReadPictureFile(std::get<ustring>(file), picture))
        media::SaveRaster(picture, path);
    }
    return true;
  }
  if (!media::IsCanvasKind(*kind)) return false;
  media::SavePicture(widget, path);
  return true;
}

bool LoadPictureFromScript(platform::WidgetId widget, ustring_view path) {
  // Loading is left wholly to media, and its result is passed back unchanged.
  return media::LoadPictureInto(widget, path);
}

// The tables are exposed as spans over the arrays in this file.
const std::span<const HandlerRow> kDrawingCommandTable(kCommandRows);
const std::span<const HandlerRow> kDrawingSettingTable(kSettingRows);
const std::span<const FunctionRow> kDrawingFunctionTable(kFunctionRows);

}  // namespace wagora::gui
