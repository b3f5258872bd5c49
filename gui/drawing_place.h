// Where the drawing commands draw: the current canvas (the window or picture box that 場所 chose,
// else the current window), the turtle's image on it, and the coordinate pairs they read.
#pragma once

#include <array>

#include "base/text.h"
#include "media/canvases.h"
#include "platform/widgets.h"

namespace wagora::gui {

// The widget that takes the drawing now.
platform::WidgetId CanvasWidget();
// Its canvas; null when it cannot be drawn on.
media::Canvas* CurrentCanvas();
// Makes a window or picture box the place of drawing (場所); the turtle goes with it.
void SetCanvasWidget(platform::WidgetId widget);

// The turtle's image: made (hidden, named カメ in the canvas's window) when `make`; kNoWidget
// when there is none.
platform::WidgetId TurtleImage(bool make);
// The turtle's image follows the current point and shows the picture of its heading; pending
// window events then run, so that the turtle is seen moving.
void TurtleMoved();
// Shows the picture loaded for the turtle (形 with a file) instead of its own.
void SetTurtlePicture(const platform::Raster& picture);
// The picture the turtle shows now.
const platform::Raster& TurtlePictureShown();

// Reads "x,y" (also cut at 、 and ，, outside brackets), each piece evaluated; a missing or
// unreadable piece is 0.
std::array<double, 2> ReadPair(ustring_view text);
std::array<double, 3> ReadTriple(ustring_view text);

// Forgets the drawing of the run: canvases, the place, the turtle and its state.
void EndDrawing();

}  // namespace wagora::gui
