// Screenshots read back with libpng: size and format, every pixel as displayed
// (background mapping included), repeatable bytes, and clean failures.
#include "platform/console/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace grendara {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
  int width = 0, height = 0;
  Bytes rgb;
};

// Decodes through libpng's own reader; an empty picture when it refuses the file.
Picture readPng(const std::string& path, std::string* why) {
  // libpng's simplified API needs a zeroed struct with the version set before the first call, or
  // it refuses to start.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *why = image.message;
    return picture;
  }
  // The format is chosen after the header is read and before the size is computed, since
  // PNG_IMAGE_SIZE depends on both. libpng converts whatever the file stores to 8-bit RGB, so a
  // wrong stored format cannot show here. The first test therefore looks at the raw header bytes
  // as well.
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    *why = image.message;
    png_image_free(&image);
    return picture;
  }
  // The sizes are filled in only after the whole image has decoded, so a damaged file leaves width
  // 0 even if its header was good.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(rgb);
  return picture;
}

Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Lists the chunk types in file order by hopping from header to header, without checking any CRC.
// The walk starts after the 8-byte signature and ends when fewer than 8 bytes remain for a length
// and a type.
std::vector<std::string> chunkTypes(const Bytes& png) {
  std::vector<std::string> types;
  std::size_t at = 8;
  while (at + 8 <= png.size()) {
    const std::size_t length = static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 |
                               png[at + 2] << 8 | png[at + 3];
    types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // Length, type and CRC take 4 bytes each around the data. IHDR has 13 data bytes, so the walk
    // goes from 8 to 8 + 12 + 13 = 33.
    at += 12 + length;
  }
  return types;
}

// There is no bounds check, so callers must first know that the picture was decoded and covers the
// point. In a picture 640 wide, (638, 199) starts at byte (199 * 640 + 638) * 3 = 383994.
Rgb pixelAt(const Picture& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
  return Rgb{p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
}

using PngWriterTest = testing::TempDirTest;

TEST_F(PngWriterTest, PictureReadsBackAsDisplayedWithTheBackgroundMapping) {
  Framebuffer screen;  // mode 8
  // Box corners are inclusive: sixteen stripes of 40 columns fill all 640, in rows 0 to 99. The
  // rows below stay at colour 0 for the background checks.
  for (int c = 0; c < 16; ++c) screen.fillBox(c * 40, 0, c * 40 + 39, 99, c);
  screen.plotPoint(639, 199, 14);
  // Set after the drawing, so the test also shows that pixels already holding colour 0 take on the
  // new background.
  screen.setBackground(1);
  std::string error;
  ASSERT_TRUE(writePng(screen, path("shot.png"), &error)) << error;

  const Bytes file = fileBytes(path("shot.png"));
  // The signature (8) and the IHDR chunk (25) make 33 bytes. Width and height occupy bytes 16 to
  // 23, which puts the bit depth at 24 and the colour type at 25.
  ASSERT_GT(file.size(), 33u);
  EXPECT_EQ(file[24], 8) << "bit depth";
  EXPECT_EQ(file[25], 2) << "colour type: RGB";

  std::string why;
  const Picture p = readPng(path("shot.png"), &why);
  ASSERT_EQ(p.width, 640) << why;
  ASSERT_EQ(p.height, 200);
  EXPECT_TRUE(p.rgb == screen.toRgb());
  const auto& palette = standardPalette();
  // If these two colours were equal, the background checks below would pass even without any
  // mapping.
  ASSERT_NE(palette[1], palette[0]);
  // Colour 0 shows in the background colour, here blue (1).
  EXPECT_EQ(pixelAt(p, 10, 50), palette[1]);
  EXPECT_EQ(pixelAt(p, 10, 150), palette[1]);
  EXPECT_EQ(pixelAt(p, 4 * 40 + 5, 50), palette[4]);  // the fifth stripe is colour 4
  EXPECT_EQ(pixelAt(p, 15 * 40 + 39, 99), palette[15]);
  // The very last pixel and its left neighbour differ, so a picture shifted by one column or
  // missing its end would show.
  EXPECT_EQ(pixelAt(p, 639, 199), palette[14]);
  EXPECT_EQ(pixelAt(p, 638, 199), palette[1]);
}

TEST_F(PngWriterTest, EachModeIsWrittenAtItsOwnResolution) {
  struct Case {
    int mode, width, height;
  };
  for (const Case& c : {Case{7, 320, 200}, Case{9, 640, 350}, Case{13, 320, 200}}) {
    Framebuffer screen;
    // The mode comes before the plotting because the corner depends on it: row 349 of mode 9 does
    // not exist in the default 200 rows.
    screen.setMode(*screenModeByNumber(c.mode));
    screen.plotPoint(c.width - 1, c.height - 1, 13);
    if (c.mode == 13) screen.plotPoint(0, 0, 200);
    const std::string file = path("mode" + std::to_string(c.mode) + ".png");
    std::string error;
    ASSERT_TRUE(writePng(screen, file, &error)) << error;
    std::string why;
    const Picture p = readPng(file, &why);
    EXPECT_EQ(p.width, c.width) << "mode " << c.mode << " " << why;
    EXPECT_EQ(p.height, c.height) << "mode " << c.mode;
    EXPECT_TRUE(p.rgb == screen.toRgb()) << "mode " << c.mode;
    // The checks above do not stop the test, so an undecoded picture can reach this point and must
    // not be indexed.
    if (c.mode == 13 && !p.rgb.empty()) {
      EXPECT_EQ(pixelAt(p, 0, 0), standardPalette()[200]);  // beyond the 16 colours
    }
  }
}

// Comparing bytes alone could miss a time stamp, as tIME counts whole seconds and both files may
// be written within one. The chunk types are therefore checked too.
TEST_F(PngWriterTest, SamePictureGivesTheSameBytesWithoutDatesOrText) {
  Framebuffer screen;
  screen.fillBox(100, 50, 300, 150, 12);
  screen.fillBox(400, 0, 639, 20, 10);
  ASSERT_TRUE(writePng(screen, path("a.png")));
  ASSERT_TRUE(writePng(screen, path("b.png")));
  const Bytes a = fileBytes(path("a.png"));
  // Two unreadable files would both come back empty and compare equal.
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == fileBytes(path("b.png")));
  for (const std::string& type : chunkTypes(a)) {
    EXPECT_NE(type, "tIME");
    EXPECT_NE(type, "tEXt");
    EXPECT_NE(type, "zTXt");
    EXPECT_NE(type, "iTXt");
  }
}

TEST_F(PngWriterTest, AnExistingFileIsReplaced) {
  // The temporary stream closes at the end of the statement, so the old contents are on disk
  // before the picture is written.
  std::ofstream(path("old.png")) << std::string(100000, 'z');
  Framebuffer screen;
  ASSERT_TRUE(writePng(screen, path("old.png")));
  std::string why;
  EXPECT_EQ(readPng(path("old.png"), &why).width, 640) << why;
}

TEST_F(PngWriterTest, PathInAMissingDirectoryFailsCleanly) {
  const std::string file = path("no/such/dir/shot.png");
  Framebuffer screen;
  std::string error;
  EXPECT_FALSE(writePng(screen, file, &error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(writePng(screen, file));  // without an error string too
}

// A device that refuses every write: the failure shows when the data is
// flushed, and the device itself must be left in place.
TEST_F(PngWriterTest, FullDeviceFailsAndIsNotRemoved) {
  struct stat before {};
  if (stat("/dev/full", &before) != 0) GTEST_SKIP() << "no /dev/full here";
  Framebuffer screen;
  // A plain picture fits the stdio buffer and fails only when the file is
  // closed; noise overflows it and fails inside libpng's own writing.
  Framebuffer noise;
  // A fixed seed gives the same noise on every run, and the unsigned arithmetic wraps by
  // definition. The top four bits give colours 0 to 15; the low bits of such a generator repeat
  // after very few steps.
  std::uint32_t seed = 12345;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      noise.plotPoint(x, y, static_cast<int>(seed >> 28));
    }
  }
  for (const Framebuffer* picture : {&screen, &noise}) {
    std::string error;
    EXPECT_FALSE(writePng(*picture, "/dev/full", &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  }
  struct stat after {};
  ASSERT_EQ(stat("/dev/full", &after), 0);
  // The type is checked because a regular file put in the device's place would also satisfy stat.
  EXPECT_TRUE(S_ISCHR(after.st_mode));
}

// The second row has low alphas over distinct colours, such as 1, 2, 3 with alpha 4. Multiplying
// colour by alpha on the way would round these values away, so equality shows they are stored
// unchanged.
TEST_F(PngWriterTest, AnRgbaPictureReadsBackWithItsSeeThroughPixels) {
  // Two rows of three: opaque red, half-transparent green, fully transparent.
  const Bytes rgba{255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  0,  0,  //
                   1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11, 12};
  std::string error;
  ASSERT_TRUE(writeRgbaPng(3, 2, rgba, path("icon.png"), &error)) << error;
  const Bytes file = fileBytes(path("icon.png"));
  ASSERT_GT(file.size(), 33u);
  EXPECT_EQ(file[25], 6) << "colour type: RGBA";

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path("icon.png").c_str())) << image.message;
  image.format = PNG_FORMAT_RGBA;
  Bytes back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_TRUE(back == rgba);
}

TEST_F(PngWriterTest, AnRgbaPictureOfTheWrongSizeIsNotWritten) {
  std::string error;
  // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
  EXPECT_FALSE(writeRgbaPng(2, 2, Bytes(15), path("short.png"), &error));
  EXPECT_NE(error.find("short.png"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path("short.png")));
  // Zero bytes do match 0 x 0, so comparing the lengths cannot catch this case. PNG allows no zero
  // dimension.
  EXPECT_FALSE(writeRgbaPng(0, 0, {}, path("empty.png"), &error));
}

}  // namespace
}  // namespace grendara
