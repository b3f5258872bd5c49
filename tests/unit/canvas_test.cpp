// The canvas below the drawing commands: flood fill by spans, figures that stop a fill, and
// picture files written and read back in each format.
#include "platform/canvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/picture_files.h"
#include "platform/raster.h"

namespace wagora {
namespace {

namespace fs = std::filesystem;
using platform::Raster;

// Pixels are 0xAARRGGBB words with full alpha. The draw calls below take 0xRRGGBB colours, so
// drawing with 0xFF0000 leaves kRed.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

// The product is taken in size_t so that large sizes do not overflow int.
Raster Blank(int width, int height, uint32_t colour = kWhite) {
  Raster raster;
  raster.width = width;
  raster.height = height;
  raster.pixels.assign(static_cast<size_t>(width) * height, colour);
  return raster;
}

// A raster drawn from rows of text: '#' black, anything else white.
Raster FromRows(std::initializer_list<const char*> rows) {
  // The width comes from the first row, so every row must have that length.
  Raster raster =
      Blank(static_cast<int>(std::strlen(*rows.begin())), static_cast<int>(rows.size()));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; ++x) raster.At(x, y) = row[x] == '#' ? kBlack : kWhite;
    ++y;
  }
  return raster;
}

// Renders black as '#', kRed as 'r' and every other colour as '.', one text line per row, so whole
// pictures compare as strings.
std::string Rows(const Raster& raster) {
  std::string text;
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      const uint32_t pixel = raster.At(x, y);
      text += pixel == kBlack ? '#' : pixel == kRed ? 'r' : '.';
    }
    text += '\n';
  }
  return text;
}

TEST(FloodFillTest, FillsOnlyTheJoinedAreaOfTheSeedColour) {
  // A ring whose inside reaches round a bend; the outside and a diagonal neighbour stay.
  Raster raster = FromRows({
      "#########",
      "#...#...#",
      "#.#.#.#.#",
      "#.#...#.#",
      "#.#####.#",
      "#.......#",
      "########.",
  });
  // Rows 1 to 5 hold 6+4+5+2+7 = 24 white pixels joined edgewise to (1,1). The one at (8,6) meets
  // them only at a corner and stays white, so the fill spreads through edges only.
  EXPECT_EQ(platform::FloodFill(raster, 1, 1, kRed), 24);
  EXPECT_EQ(Rows(raster),
            "#########\n"
            "#rrr#rrr#\n"
            "#r#r#r#r#\n"
            "#r#rrr#r#\n"
            "#r#####r#\n"
            "#rrrrrrr#\n"
            "########.\n");
}

TEST(FloodFillTest, PointsOutsideOrOfTheSameColourFillNothing) {
  Raster raster = Blank(4, 3);
  // (-1,0) and (0,3) lie off the 4 x 3 raster, and white onto white changes nothing. A valid seed
  // then fills all 4 * 3 = 12 pixels.
  EXPECT_EQ(platform::FloodFill(raster, -1, 0, kRed), 0);
  EXPECT_EQ(platform::FloodFill(raster, 0, 3, kRed), 0);
  EXPECT_EQ(platform::FloodFill(raster, 1, 1, kWhite), 0);
  EXPECT_EQ(platform::FloodFill(raster, 3, 2, kRed), 12);
}

TEST(FloodFillTest, LargeAreasNeedNoDeepRecursion) {
  // A serpentine of one-pixel corridors: a recursive fill would go as deep as its length.
  Raster raster = Blank(1001, 1001);
  for (int x = 1; x < 1000; x += 2) {
    for (int y = 0; y < 1001; ++y) raster.At(x, y) = kBlack;
    // Each black column gets one white gap. It is at the bottom for x = 1, 5, 9 and at the top for
    // x = 3, 7, 11, so the corridors join end to end.
    raster.At(x, (x / 2) % 2 == 0 ? 1000 : 0) = kWhite;
  }
  // The 501 even columns are wholly white (501 * 1001), and each of the 500 black columns adds its
  // one gap pixel.
  EXPECT_EQ(platform::FloodFill(raster, 0, 0, kRed), 501 * 1001 + 500);
}

TEST(CanvasTest, FiguresAreSharpSoThatAFillStopsAtThem) {
  ASSERT_TRUE(platform::DrawingAvailable());
  Raster raster = Blank(40, 40);
  ASSERT_TRUE(platform::DrawEllipse(raster, 5, 5, 30, 30, 0x000000, 1, false));
  // The outline must hold only pure black with no blended shades. The fill from the centre must
  // then stay inside it and leave the corners white.
  for (const uint32_t pixel : raster.pixels) ASSERT_TRUE(pixel == kWhite || pixel == kBlack);
  platform::FloodFill(raster, 20, 20, kRed);
  EXPECT_EQ(raster.At(0, 0), kWhite);
  EXPECT_EQ(raster.At(39, 39), kWhite);
  EXPECT_EQ(raster.At(20, 20), kRed);
  // A line includes both of its ends.
  ASSERT_TRUE(platform::DrawLine(raster, 2, 1, 37, 1, 0xFF0000, 1));
  EXPECT_EQ(raster.At(2, 1), kRed);
  EXPECT_EQ(raster.At(37, 1), kRed);
  EXPECT_EQ(raster.At(38, 1), kWhite);
  // Coordinates far outside draw what falls inside, and nothing breaks.
  EXPECT_TRUE(platform::DrawLine(raster, -1e12, 38, 1e12, 38, 0x000000, 1));
  EXPECT_EQ(raster.At(20, 38), kBlack);
}

TEST(CanvasTest, ClippedLinesAndEllipsesHaveThePixelsOfWholeOnes) {
  // The same figures drawn on a small raster, mostly outside it, and on a large one that holds
  // them whole: the small one must show exactly the part of the large one it covers.
  struct Figure {
    int64_t x1, y1, x2, y2;
    bool ellipse;
  };
  const Figure figures[] = {
      {-500, -300, 600, 400, false}, {90, -700, 10, 650, false}, {-450, 37, 580, 41, false},
      {-300, -250, 420, 380, true},  {20, -280, 60, 330, true},
  };
  // Shifted by (500, 300), each figure fits whole on the large raster. The small raster must match
  // the large one's window from (500,300) to (599,399).
  constexpr int64_t kLeft = 500, kTop = 300;
  for (const Figure& f : figures) {
    Raster small = Blank(100, 100), large = Blank(1200, 800);
    // An ellipse is shifted by its first two arguments only, while a line is shifted at both ends,
    // so the ellipse's last two arguments are not positions.
    if (f.ellipse) {
      platform::DrawEllipse(small, f.x1, f.y1, f.x2, f.y2, 0, 1, false);
      platform::DrawEllipse(large, f.x1 + kLeft, f.y1 + kTop, f.x2, f.y2, 0, 1, false);
    } else {
      platform::DrawLine(small, f.x1, f.y1, f.x2, f.y2, 0, 1);
      platform::DrawLine(large, f.x1 + kLeft, f.y1 + kTop, f.x2 + kLeft, f.y2 + kTop, 0, 1);
    }
    int drawn = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(small.At(x, y), large.At(x + kLeft, y + kTop)) << x << "," << y;
        drawn += small.At(x, y) == kBlack;
      }
    }
    // A figure that missed the small raster would make the comparison empty, so each one must
    // leave at least one black pixel there.
    EXPECT_GT(drawn, 0);
  }
}

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX of this writable buffer in place with a unique name. Each test
    // gets its own folder, which TearDown removes.
    char pattern[] = "/tmp/wagora-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Four flat quarters, large enough that a JPEG keeps their middles.
  static Raster Quarters() {
    // Four flat colours meet at x = 32 and y = 24. The sample points read back below sit well
    // inside each quarter, away from where they meet.
    Raster raster = Blank(64, 48);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        raster.At(x, y) =
            x < 32 ? (y < 24 ? 0xFFFF0000 : 0xFF00FF00) : (y < 24 ? 0xFF0000FF : 0xFFFFFF00);
      }
    }
    return raster;
  }

  std::string folder_;
};

TEST_F(PictureFileTest, EachFormatReadsBackWhatWasWritten) {
  struct Case {
    const char* name;
    platform::PictureFormat format;
    int tolerance;  // JPEG is lossy; the others keep every pixel
  };
  const Case cases[] = {
      {"a.png", platform::PictureFormat::kPng, 0},
      {"a.bmp", platform::PictureFormat::kBmp, 0},
      {"a.jpg", platform::PictureFormat::kJpeg, 8},
      {"p.jpg", platform::PictureFormat::kJpeg, 8},
  };
  const Raster written = Quarters();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    // Only files whose name starts with 'p' are saved progressive, which here is the second JPEG
    // case.
    const bool progressive = c.name[0] == 'p';
    // A save returns 0 on success and otherwise explains itself in why. Quality 90 is passed for
    // every format.
    ASSERT_EQ(platform::SavePictureFile(written, Path(c.name), c.format, 90, progressive, why), 0)
        << why;
    Raster read;
    ASSERT_EQ(platform::LoadPictureFile(Path(c.name), read, why), platform::PictureLoadResult::kOk)
        << why;
    ASSERT_EQ(read.width, 64);
    ASSERT_EQ(read.height, 48);
    for (const auto [x, y] : {std::pair{8, 8}, {50, 8}, {8, 40}, {50, 40}}) {
      const uint32_t a = written.At(x, y), b = read.At(x, y);
      // Shifts 0, 8 and 16 take the blue, green and red bytes; alpha is not compared.
      for (int shift : {0, 8, 16}) {
        EXPECT_LE(
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)),
            c.tolerance)
            << x << "," << y;
      }
    }
  }
  // The progressive file is another file than the baseline one.
  std::ifstream baseline(Path("a.jpg"), std::ios::binary),
      progressive(Path("p.jpg"), std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(baseline), {}),
            std::string(std::istreambuf_iterator<char>(progressive), {}));
}

TEST_F(PictureFileTest, BadFilesAreReportedAndLeaveThePictureAlone) {
  std::ofstream(Path("text.png"), std::ios::binary) << "no picture at all";
  // The signature and the start of a header, then nothing.
  static constexpr char kCut[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  // The length leaves out the literal's closing NUL but keeps the NULs inside it.
  std::ofstream(Path("cut.png"), std::ios::binary) << std::string(kCut, sizeof kCut - 1);
  // A header announcing a picture of 100000 x 100000 pixels.
  std::string huge = "BM";
  huge.append(12, '\0');
  const char header[] = {40, 0, 0, 0, '\xa0', '\x86', 1, 0, '\xa0', '\x86', 1, 0, 1, 0, 24, 0};
  huge.append(header, sizeof header);
  huge.append(40, '\0');
  std::ofstream(Path("huge.bmp"), std::ios::binary) << huge;
  // The picture is 2 x 2 and must still be 2 wide at the end, which shows that no failed load
  // touched it.
  Raster picture = Blank(2, 2);
  std::string why;
  EXPECT_EQ(platform::LoadPictureFile(Path("none.png"), picture, why),
            platform::PictureLoadResult::kNotFound);
  // A folder is reported as not found, like a missing file.
  EXPECT_EQ(platform::LoadPictureFile(folder_, picture, why),
            platform::PictureLoadResult::kNotFound);
  EXPECT_EQ(platform::LoadPictureFile(Path("text.png"), picture, why),
            platform::PictureLoadResult::kNotPicture);
  EXPECT_EQ(platform::LoadPictureFile(Path("cut.png"), picture, why),
            platform::PictureLoadResult::kNotPicture);
  const auto result = platform::LoadPictureFile(Path("huge.bmp"), picture, why);
  EXPECT_TRUE(result == platform::PictureLoadResult::kTooLarge ||
              result == platform::PictureLoadResult::kNotPicture);
  EXPECT_EQ(picture.width, 2);
}

TEST_F(PictureFileTest, AFailedSaveLeavesTheOldFileWhole) {
  std::string why;
  const Raster picture = Quarters();
  ASSERT_EQ(platform::SavePictureFile(picture, Path("a.png"), platform::PictureFormat::kPng, 0,
                                      false, why),
            0);
  // Both failing saves below, one into a missing folder and one from an empty raster, must leave
  // this file at this size.
  const auto size = fs::file_size(Path("a.png"));
  EXPECT_NE(platform::SavePictureFile(picture, Path("missing/a.png"), platform::PictureFormat::kPng,
                                      0, false, why),
            0);
  EXPECT_NE(platform::SavePictureFile(Raster{}, Path("a.png"), platform::PictureFormat::kPng, 0,
                                      false, why),
            0);
  EXPECT_EQ(fs::file_size(Path("a.png")), size);
  EXPECT_EQ(fs::directory_iterator(folder_)->path().filename(), "a.png");
}

}  // namespace
}  // namespace wagora
