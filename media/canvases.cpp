// The canvases of a run, kept by widget, and the figures drawn on them.
#include "media/canvases.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/api.h"

namespace wagora::media {

namespace {

using platform::PropertyValue;
using platform::WidgetKind;
using platform::WidgetProperty;

// Every canvas of the run, keyed by widget id, is owned by its unique_ptr here; it is a
// function-local static, so the map exists before its first use. ForgetCanvases empties it.
std::unordered_map<WidgetId, std::unique_ptr<Canvas>>& Canvases() {
  static std::unordered_map<WidgetId, std::unique_ptr<Canvas>> canvases;
  return canvases;
}

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

// An int is taken as it is and a double is cut toward zero (12.9 gives 12); a failed read or any
// other type gives `otherwise`.
int IntProperty(WidgetId widget, WidgetProperty property, int otherwise) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return otherwise;
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const double* real = std::get_if<double>(&value)) return static_cast<int>(*real);
  return otherwise;
}

// Pixel coordinates of a drawing position: rounded, and kept within what an int holds.
int PixelCoordinate(double value) {
  // Non-finite positions become -1 instead of going through an undefined cast. Clamping to plus or
  // minus 1e9 before the cast keeps large values within int: 3.6e12 becomes 1000000000.
  if (!std::isfinite(value)) return -1;
  return static_cast<int>(std::clamp(std::round(value), -1.0e9, 1.0e9));
}

}  // namespace

bool IsCanvasKind(WidgetKind kind) {
  return kind == WidgetKind::kWindow || kind == WidgetKind::kPicture;
}

// Plain colours keep only their low 24 bits. Values at or above kSystemColor are chosen by their
// offset: kSystemColor + 8 gives black, and every unlisted offset gives 0xF0F0F0.
int DrawnColour(int colour) {
  if (colour < platform::kSystemColor) return colour & 0xFFFFFF;
  // The system colours as the desktop's light theme shows them.
  switch (colour - platform::kSystemColor) {
    case 5:  // the inside of windows
      return 0xFFFFFF;
    case 8:   // window text
    case 18:  // button text
      return 0x000000;
    case 13:  // selection
      return 0x3584E4;
    case 24:  // tooltips
      return 0xFFFFE1;
    default:  // button faces and the rest
      return 0xF0F0F0;
  }
}

// Looks the widget up without creating anything, unlike CanvasOf, so no image is ever allocated
// here.
Canvas* ExistingCanvas(WidgetId widget) {
  const auto found = Canvases().find(widget);
  return found == Canvases().end() ? nullptr : found->second.get();
}

Canvas* CanvasOf(WidgetId widget) {
  const std::optional<WidgetKind> kind = Widgets().KindOf(widget);
  if (!kind || !IsCanvasKind(*kind)) return nullptr;
  // Size and background are read on every call, so a canvas made earlier can grow with its widget;
  // a missing or non-positive size still gives at least 1 x 1.
  const int width = std::max(1, IntProperty(widget, WidgetProperty::kClientWidth, 1));
  const int height = std::max(1, IntProperty(widget, WidgetProperty::kClientHeight, 1));
  const uint32_t background =
      platform::OpaquePixel(DrawnColour(IntProperty(widget, WidgetProperty::kBackColor, 0xFFFFFF)));
  // operator[] inserts an empty slot for a new widget; the failure path below erases it again, so
  // no null slot stays in the map.
  std::unique_ptr<Canvas>& slot = Canvases()[widget];
  if (!slot) {
    auto canvas = std::make_unique<Canvas>();
    canvas->widget = widget;
    if (!platform::GrowRaster(canvas->image, width, height, background)) {
      Canvases().erase(widget);
      return nullptr;
    }
    // A window's drawing starts where its turtle sits, in its middle.
    if (*kind == WidgetKind::kWindow) {
      canvas->x = width / 2.0;
      canvas->y = height / 2.0;
    }
    // The widget is given the image only after the canvas sits in its slot; the canvas is on the
    // heap, so the image's address stays fixed while the canvas lives.
    slot = std::move(canvas);
    Widgets().ShowRaster(widget, &slot->image);
    return slot.get();
  }
  // Images only grow: a widget that has shrunk keeps its larger image.
  if (width > slot->image.width || height > slot->image.height) {
    platform::GrowRaster(slot->image, width, height, background);
    Widgets().ShowRaster(widget, &slot->image);
  }
  return slot.get();
}

void Show(Canvas& canvas) {
  Widgets().ShowRaster(canvas.widget, &canvas.image);
}

// The back colour is read again, so a changed background takes effect on a clear; the current
// point and pen width are kept.
void ClearCanvas(Canvas& canvas) {
  const uint32_t background = platform::OpaquePixel(
      DrawnColour(IntProperty(canvas.widget, WidgetProperty::kBackColor, 0xFFFFFF)));
  std::fill(canvas.image.pixels.begin(), canvas.image.pixels.end(), background);
  Show(canvas);
}

// Each widget that still exists is told to stop showing its image before the map frees it, so no
// widget is left pointing at a freed raster.
void ForgetCanvases() {
  for (auto& [widget, canvas] : Canvases()) {
    if (Widgets().Exists(widget)) Widgets().ShowRaster(widget, nullptr);
  }
  Canvases().clear();
}

// A property that is missing or of another type leaves the CanvasFont default. Each style flag is
// true only when it reads as the bool true. The flag lambda and the direct reads share `value`.
platform::CanvasFont FontOf(WidgetId widget) {
  platform::CanvasFont font;
  PropertyValue value;
  auto flag = [&](WidgetProperty property) {
    return Widgets().Get(widget, property, value) == platform::PropertyResult::kOk &&
           std::holds_alternative<bool>(value) && std::get<bool>(value);
  };
  if (Widgets().Get(widget, WidgetProperty::kFontName, value) == platform::PropertyResult::kOk &&
      std::holds_alternative<ustring>(value))
    font.name = std::get<ustring>(value);
  if (Widgets().Get(widget, WidgetProperty::kFontSize, value) == platform::PropertyResult::kOk &&
      std::holds_alternative<double>(value))
    font.points = std::get<double>(value);
  font.bold = flag(WidgetProperty::kFontBold);
  font.italic = flag(WidgetProperty::kFontItalic);
  font.underline = flag(WidgetProperty::kFontUnderline);
  font.strike = flag(WidgetProperty::kFontStrike);
  return font;
}

// The pen width does not apply to a point; a point outside the image draws nothing and shows
// nothing.
void DrawPoint(Canvas& canvas, double x, double y, int colour) {
  const int px = PixelCoordinate(x), py = PixelCoordinate(y);
  if (!canvas.image.Contains(px, py)) return;
  canvas.image.At(px, py) = platform::OpaquePixel(DrawnColour(colour));
  Show(canvas);
}

// Show runs only when the platform drawing returns true; the same holds for the ellipse, box and
// picture below.
void DrawLine(Canvas& canvas, double x1, double y1, double x2, double y2, int colour) {
  if (platform::DrawLine(canvas.image, x1, y1, x2, y2, DrawnColour(colour), canvas.lineWidth))
    Show(canvas);
}

void DrawEllipse(Canvas& canvas, double x, double y, double w, double h, int colour, bool filled) {
  if (platform::DrawEllipse(canvas.image, x, y, w, h, DrawnColour(colour), canvas.lineWidth,
                            filled))
    Show(canvas);
}

void DrawBox(Canvas& canvas, double x1, double y1, double x2, double y2, int colour, bool filled) {
  if (platform::DrawBox(canvas.image, x1, y1, x2, y2, DrawnColour(colour), canvas.lineWidth,
                        filled))
    Show(canvas);
}

// True for any point inside the image, even when the fill changes no pixel; the widget is shown
// again only when FloodFill reports more than zero.
bool Fill(Canvas& canvas, double x, double y, int colour) {
  const int px = PixelCoordinate(x), py = PixelCoordinate(y);
  if (!canvas.image.Contains(px, py)) return false;
  if (platform::FloodFill(canvas.image, px, py, platform::OpaquePixel(DrawnColour(colour))) > 0)
    Show(canvas);
  return true;
}

// A missing width from DrawText answers 0 and leaves the widget unshown.
double WriteText(Canvas& canvas, double x, double y, ustring_view text, int colour) {
  const auto width =
      platform::DrawText(canvas.image, x, y, text, DrawnColour(colour), FontOf(canvas.widget));
  if (!width) return 0;
  Show(canvas);
  return *width;
}

void Stamp(Canvas& canvas, const platform::Raster& picture, double x, double y, double w,
           double h) {
  if (platform::DrawPicture(canvas.image, picture, x, y, w, h)) Show(canvas);
}

// Reading never creates a canvas. Without one, a point inside a window or picture box answers that
// widget's background as DrawnColour gives it; with one, the stored pixel loses its top byte.
std::optional<int> PixelAt(WidgetId widget, double x, double y) {
  Canvas* canvas = ExistingCanvas(widget);
  const int px = PixelCoordinate(x), py = PixelCoordinate(y);
  if (!canvas) {
    // Nothing drawn yet: the widget shows its background, inside its area.
    const std::optional<WidgetKind> kind = Widgets().KindOf(widget);
    if (!kind || !IsCanvasKind(*kind)) return std::nullopt;
    if (px < 0 || py < 0 || px >= IntProperty(widget, WidgetProperty::kClientWidth, 0) ||
        py >= IntProperty(widget, WidgetProperty::kClientHeight, 0))
      return std::nullopt;
    return DrawnColour(IntProperty(widget, WidgetProperty::kBackColor, 0xFFFFFF));
  }
  if (!canvas->image.Contains(px, py)) return std::nullopt;
  return static_cast<int>(canvas->image.At(px, py) & 0xFFFFFF);
}

}  // namespace wagora::media
