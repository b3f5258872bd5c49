// The turtle's state, its moves and its pictures.
#include "media/turtle.h"

#include <cmath>
#include <map>

namespace wagora::media {

namespace {

// Rounds halves to even, as the language converts numbers to integers.
double RoundEven(double value) {
  return std::nearbyint(value);
}

// Only a negative heading is changed: it is rounded to whole degrees and brought into 0..360, so
// -30.4 becomes fmod(-30, 360) + 360 = 330; positive headings are left to grow.
void Normalise() {
  float& heading = Turtle().heading;
  if (heading >= 0) return;
  const double whole = RoundEven(heading);
  heading = static_cast<float>(std::fabs(std::fmod(whole, 360.0) + 360.0));
}

}  // namespace

TurtleState& Turtle() {
  static TurtleState state;
  return state;
}

void ResetTurtle() {
  Turtle() = TurtleState{};
}

void Turn(double degrees) {
  Turtle().heading = static_cast<float>(Turtle().heading + degrees);
  Normalise();
}

void SetBearing(double bearing) {
  // A compass bearing runs clockwise from up, the heading counter-clockwise from right: bearing 0
  // gives heading 90, bearing 180 gives -90, which Normalise turns into 270.
  Turtle().heading = static_cast<float>(90 - bearing);
  Normalise();
}

void Forward(Canvas& canvas, double distance) {
  const float angle = static_cast<float>(Turtle().heading * kRadiansPerDegree);
  const float dx = static_cast<float>(distance) * std::cos(angle);
  const float dy = static_cast<float>(distance) * std::sin(angle);
  // y is subtracted because a positive dy (heading 90, up) must lower the canvas row.
  const double x = canvas.x + dx, y = canvas.y - dy;
  if (Turtle().penDown) DrawLine(canvas, canvas.x, canvas.y, x, y, Turtle().penColour);
  canvas.x = x;
  canvas.y = y;
}

// The point and heading are saved here and restored at the end, so each call returns to its fork;
// without that the second branch would start from the first one's tip.
void Branch(Canvas& canvas, double length, int depth, double angle) {
  const double x = canvas.x, y = canvas.y;
  const float heading = Turtle().heading;
  // A length of 90 draws a trunk of 60 and passes 60 to each branch, whose own trunks are 40.
  Forward(canvas, length * 0.6666666666666666);
  if (depth > 0) {
    // With angle 60 the first branch leans 30 left, and Turn(-60) leaves the second leaning 30
    // right.
    Turn(angle / 2);
    Branch(canvas, 2 * length / 3, depth - 1, angle);
    Turn(-angle);
    Branch(canvas, 2 * length / 3, depth - 1, angle);
  }
  canvas.x = x;
  canvas.y = y;
  Turtle().heading = heading;
}

int PictureBearing() {
  // A whole turn changes nothing; a heading of any size stays in the range of an int.
  const double whole = std::fmod(RoundEven(-Turtle().heading), 360.0);
  // Division truncates towards zero: heading 0 gives -0, so 0 + 90 = 90; heading 200 gives -195 +
  // 90 = -105, turned into 255 below.
  int bearing = static_cast<int>(std::trunc(whole / 15)) * 15 + 90;
  if (bearing < 0) bearing = std::abs(bearing % 360 + 360);
  return bearing % 360;
}

const platform::Raster& TurtlePicture(int bearing) {
  static std::map<int, platform::Raster> pictures;
  // Bearings are brought into 0..359 before the lookup, so -15 and 345 share one picture; map
  // entries never move, so the returned reference stays valid.
  bearing = ((bearing % 360) + 360) % 360;
  auto [slot, made] = pictures.try_emplace(bearing);
  platform::Raster& picture = slot->second;
  if (!made) return picture;
  picture.width = picture.height = 32;
  picture.pixels.assign(32 * 32, 0);
  // A turtle seen from above: four legs, a head towards the bearing, a shell over them.
  const double radians = bearing * kRadiansPerDegree;
  // along points towards the bearing (bearing 0 is up, so y falls) and across is at right angles
  // to it, both measured from the centre (16, 16).
  auto at = [&](double along, double across, double size, int colour) {
    const double x = 16 + along * std::sin(radians) + across * std::cos(radians);
    const double y = 16 - along * std::cos(radians) + across * std::sin(radians);
    platform::DrawEllipse(picture, x - size / 2, y - size / 2, size, size, colour, 1, true);
  };
  constexpr int kSkin = 0x6B8E23, kShell = 0x2E7D32, kRim = 0x1B5E20;
  for (const double across : {-8.0, 8.0}) {
    at(6, across, 7, kSkin);
    at(-6, across, 7, kSkin);
  }
  at(11, 0, 8, kSkin);
  at(-11, 0, 4, kSkin);
  // The rim and then the shell are drawn last, covering the inner ends of the legs and head.
  at(0, 0, 19, kRim);
  at(0, 0, 13, kShell);
  return picture;
}

}  // namespace wagora::media
