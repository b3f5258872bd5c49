// The canvases of a run: the persistent image of each window and picture box with its drawing
// state, and the figures drawn on them.
#pragma once

#include <optional>

#include "base/text.h"
#include "platform/canvas.h"
#include "platform/raster.h"
#include "platform/widgets.h"

namespace wagora::media {

using platform::WidgetId;

// A window's or picture box's drawing: its image, which the widget shows, and the current point
// and pen width that the drawing commands share.
struct Canvas {
  WidgetId widget = platform::kNoWidget;
  platform::Raster image;
  double x = 0;  // the current point
  double y = 0;
  double lineWidth = 1;
};

// Whether a widget of this kind keeps a drawing.
bool IsCanvasKind(platform::WidgetKind kind);

// The canvas of a window or picture box, made on first use with the widget's background colour
// and at least the size of its inside (grown when the widget has grown since); null for any other
// widget, or when its image could not be made.
Canvas* CanvasOf(WidgetId widget);
// The canvas only when it has been made.
Canvas* ExistingCanvas(WidgetId widget);
// Shows what was drawn: the widget repaints from its image at the next pass of events.
void Show(Canvas& canvas);
// Paints the whole image in the widget's background colour again.
void ClearCanvas(Canvas& canvas);
// Forgets every canvas (the end of a run); their widgets stop showing them first.
void ForgetCanvases();

// A colour of the platform (0xRRGGBB or a system colour) as the 0xRRGGBB it is drawn in.
int DrawnColour(int colour);

// The font the widget's text would be written in.
platform::CanvasFont FontOf(WidgetId widget);

// The figures, in the canvas's pen width. They go to the image and are shown.
void DrawPoint(Canvas& canvas, double x, double y, int colour);
void DrawLine(Canvas& canvas, double x1, double y1, double x2, double y2, int colour);
void DrawEllipse(Canvas& canvas, double x, double y, double w, double h, int colour, bool filled);
void DrawBox(Canvas& canvas, double x1, double y1, double x2, double y2, int colour, bool filled);
// Fills the area of one colour around (x, y); false when the point lies outside.
bool Fill(Canvas& canvas, double x, double y, int colour);
// Writes text at (x, y); answers its width, 0 when it could not be written.
double WriteText(Canvas& canvas, double x, double y, ustring_view text, int colour);
// Paints a picture with its top left corner at (x, y), scaled to w x h.
void Stamp(Canvas& canvas, const platform::Raster& picture, double x, double y, double w, double h);
// The colour 0xRRGGBB of the pixel at (x, y), nothing outside the image.
std::optional<int> PixelAt(WidgetId widget, double x, double y);

}  // namespace wagora::media
