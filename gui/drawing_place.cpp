// The place of drawing, the turtle's image and the pairs of numbers drawing commands read.
#include "gui/drawing_place.h"

#include <cmath>
#include <vector>

#include "engine/api.h"
#include "gui/registry.h"
#include "media/pictures.h"
#include "media/turtle.h"

namespace wagora::gui {

namespace {

using platform::kNoWidget;
using platform::WidgetId;
using platform::WidgetProperty;

// One record for the whole process, reached through Place(); EndDrawing resets it to these
// defaults. The canvas and turtle ids are checked for existence each time they are read, because
// the script may remove those widgets in the meantime.
struct DrawingPlace {
  WidgetId canvas = kNoWidget;  // chosen by 場所; the current window when none
  WidgetId turtle = kNoWidget;
  bool ownPicture = false;  // the turtle shows a picture file (形) rather than its own
  // The picture SetTurtlePicture stored. TurtlePictureShown returns it only while ownPicture is
  // set and the turtle is not in its default shape.
  platform::Raster picture;
};

DrawingPlace& Place() {
  static DrawingPlace place;
  return place;
}

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

// An ASCII comma, an ideographic comma and a fullwidth comma each separate the pieces of a pair.
bool Separator(char16_t c) {
  return c == u',' || c == u'、' || c == u'，';
}

// The pieces of a pair written as "x,y", cut at its separators outside brackets.
std::vector<ustring> Pieces(ustring_view text) {
  std::vector<ustring> pieces;
  // The loop runs one step past the end, so the last piece is always emitted. A separator is kept
  // in its piece when BracketMap reports position i + 1 inside brackets. Example: "10,20" gives
  // "10" and "20"; "10," gives "10" and an empty piece; an empty text gives one empty piece.
  const BracketMap brackets(text, u"「（(『[{", u"」）)』]}");
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (!Separator(text[i]) || brackets.Inside(i + 1))) continue;
    pieces.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

double NumberOf(ustring_view value) {
  const double number = ToNumber(value);
  // A NaN or infinite result counts as 0, just as an unreadable piece does.
  return std::isfinite(number) ? number : 0;
}

// A pair is written in brackets (「10,20」, 「Ｘ,Ｙ＋5」): each piece inside is evaluated. A pair
// that is one expression (a variable holding "10,20") is evaluated whole and its value cut.
template <size_t N>
std::array<double, N> ReadNumbers(ustring_view raw) {
  std::array<double, N> numbers{};
  const ustring trimmed = TrimAllBlanks(raw);
  // One piece means the text is not written out piece by piece. The whole trimmed text is then
  // evaluated, and its value is cut instead. For example, a variable holding "10,20" gives {10,
  // 20}.
  std::vector<ustring> pieces = Pieces(WrittenWord(trimmed));
  const bool evaluated = pieces.size() == 1;
  if (evaluated) pieces = Pieces(EvaluateCopy(trimmed));
  // Pieces beyond N are ignored, and missing or blank ones leave their slot at 0. For example,
  // "10" read as a pair gives {10, 0}.
  for (size_t i = 0; i < N && i < pieces.size(); ++i) {
    if (TrimAllBlanks(pieces[i]).empty()) continue;
    const ustring value = evaluated ? pieces[i] : EvaluateCopy(pieces[i]);
    numbers[i] = NumberOf(value);
  }
  return numbers;
}

}  // namespace

WidgetId CanvasWidget() {
  DrawingPlace& place = Place();
  // A canvas chosen by 場所 that no longer exists is forgotten, and drawing falls back to the
  // current window.
  if (place.canvas != kNoWidget && Widgets().Exists(place.canvas)) return place.canvas;
  place.canvas = kNoWidget;
  return CurrentWindow().id;
}

media::Canvas* CurrentCanvas() {
  return media::CanvasOf(CanvasWidget());
}

void SetCanvasWidget(WidgetId widget) {
  Place().canvas = widget;
  // Passing false never creates a turtle. An existing one moves to the new canvas, and its
  // position is recomputed against that canvas's point.
  const WidgetId turtle = TurtleImage(false);
  if (turtle != kNoWidget && Widgets().ParentOf(turtle) != widget) {
    Widgets().Reparent(turtle, widget);
    TurtleMoved();
  }
}

WidgetId TurtleImage(bool make) {
  DrawingPlace& place = Place();
  if (place.turtle != kNoWidget && Widgets().Exists(place.turtle)) return place.turtle;
  place.turtle = kNoWidget;
  if (!make) return kNoWidget;
  const WidgetId canvas = CanvasWidget();
  GuiWindow* window = WindowOfWidget(canvas);
  if (!window) return kNoWidget;
  // CreateObject makes the image in the current window, so the canvas's window is made current for
  // the call and the saved one is put back afterwards.
  GuiWindow& saved = CurrentWindow();
  SetCurrentWindow(*window);
  const ObjectRef made = CreateObject(u"イメージ", u"カメ", false);
  SetCurrentWindow(saved);
  if (!made || made.control == kNoWidget) return kNoWidget;
  place.turtle = made.control;
  Widgets().Set(place.turtle, WidgetProperty::kWidth, 32);
  Widgets().Set(place.turtle, WidgetProperty::kHeight, 32);
  // The image is moved under the canvas whenever CreateObject left it under another parent.
  if (Widgets().ParentOf(place.turtle) != canvas) Widgets().Reparent(place.turtle, canvas);
  TurtleMoved();
  return place.turtle;
}

const platform::Raster& TurtlePictureShown() {
  const DrawingPlace& place = Place();
  // Choosing the default shape does not clear ownPicture; defaultShape simply takes precedence
  // over the stored picture.
  if (place.ownPicture && !media::Turtle().defaultShape) return place.picture;
  return media::TurtlePicture(media::PictureBearing());
}

void SetTurtlePicture(const platform::Raster& picture) {
  DrawingPlace& place = Place();
  place.picture = picture;
  place.ownPicture = true;
  const WidgetId turtle = TurtleImage(true);
  if (turtle == kNoWidget) return;
  // The image takes the loaded picture's size instead of the 32×32 it is created with.
  Widgets().Set(turtle, WidgetProperty::kWidth, picture.width);
  Widgets().Set(turtle, WidgetProperty::kHeight, picture.height);
  TurtleMoved();
}

void TurtleMoved() {
  const WidgetId turtle = TurtleImage(false);
  if (turtle == kNoWidget) return;
  media::Canvas* canvas = CurrentCanvas();
  const platform::Raster& picture = TurtlePictureShown();
  Widgets().ShowRaster(turtle, &picture);
  if (canvas) {
    // This centres the image on the canvas's current point. Example: point (100, 50) with a 32×32
    // picture places the image at (84, 34).
    Widgets().Set(turtle, WidgetProperty::kX,
                  static_cast<int>(std::lround(canvas->x - picture.width / 2.0)));
    Widgets().Set(turtle, WidgetProperty::kY,
                  static_cast<int>(std::lround(canvas->y - picture.height / 2.0)));
  }
  // Pending events run so that each step of the turtle is seen on screen.
  PendingEventPass(PassKind::kBusy);
}

std::array<double, 2> ReadPair(ustring_view text) {
  return ReadNumbers<2>(text);
}

std::array<double, 3> ReadTriple(ustring_view text) {
  return ReadNumbers<3>(text);
}

void EndDrawing() {
  DrawingPlace& place = Place();
  // The image is told to show nothing before place.picture, whose address ShowRaster may have been
  // given, is replaced below.
  if (place.turtle != kNoWidget && Widgets().Exists(place.turtle))
    Widgets().ShowRaster(place.turtle, nullptr);
  place = DrawingPlace{};
  media::ForgetCanvases();
  media::ResetTurtle();
  media::ResetPictureOptions();
}

}  // namespace wagora::gui
