// The turtle: one heading, pen and pen colour for the whole run, the moves that draw on the
// canvas, and the turtle's picture for each bearing.
#pragma once

#include "media/canvases.h"
#include "platform/raster.h"

namespace wagora::media {

struct TurtleState {
  float heading = 90;  // degrees: 0 points right, 90 up, counter-clockwise positive
  bool penDown = true;
  int penColour = 0;  // a colour of the platform
  bool defaultShape = true;
};

TurtleState& Turtle();
// The state a run starts with.
void ResetTurtle();

// Degrees to radians as the language converts them (pi taken as 3.14159).
inline constexpr double kRadiansPerDegree = 0.017453277777777776;

// Turns by `degrees` (left positive) and normalises the heading.
void Turn(double degrees);
// Sets the heading from a compass bearing (0 up, 90 right).
void SetBearing(double bearing);
// Moves the current point forward by `distance` along the heading, drawing a line behind it when
// the pen is down.
void Forward(Canvas& canvas, double distance);
// The branch figure: a trunk and, `depth` times over, two branches of two thirds its length
// `angle` apart; the current point and heading are as before afterwards. A negative depth draws
// the trunk alone.
void Branch(Canvas& canvas, double length, int depth, double angle);

// The bearing (0, 15 ... 345) whose picture shows the current heading.
int PictureBearing();
// The turtle's picture for a bearing: 32 x 32 pixels, transparent around the turtle.
const platform::Raster& TurtlePicture(int bearing);

}  // namespace wagora::media
