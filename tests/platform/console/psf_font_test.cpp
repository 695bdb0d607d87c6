// The PSF font reader: both formats, the Unicode tables, the replacement
// glyph, gzip files, the console fonts, and damaged files of every kind.
#include "platform/console/psf_font.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#ifndef GRENDARA_FONT_DIR
// This must stay a string literal, because the tests below join it to file names by literal
// concatenation.
#define GRENDARA_FONT_DIR "/usr/share/consolefonts"
#endif

namespace grendara {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture glyphs carry their own index: first byte the low eight bits,
// second byte the high bits, so a lookup shows which glyph it found.
void appendGlyph(Bytes& out, int index, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(i == 0   ? static_cast<std::uint8_t>(index & 0xFF)
                  : i == 1 ? static_cast<std::uint8_t>(index >> 8)
                           : 0);
  }
}

// Undoes appendGlyph: glyph 300 is stored as 0x2C, 0x01 and reads back as 0x2C + 256. A glyph
// under two bytes gives -1, which matches no index.
int glyphIndex(std::span<const std::uint8_t> glyph) {
  if (glyph.size() < 2) return -1;
  return glyph[0] | glyph[1] << 8;
}

// A PSF1 font of 2-row glyphs; table[g] lists glyph g's 16-bit entries
// (0xFFFE included where wanted), each glyph's entry is then ended by 0xFFFF.
Bytes psf1(std::uint8_t mode, const std::vector<std::vector<std::uint16_t>>& table = {}) {
  // Bit 0 of the mode doubles the glyph count. Either of bits 1 and 2 adds the table, so without
  // them the file is 4 + 256 * 2 = 516 bytes.
  const int count = (mode & 1) ? 512 : 256;
  Bytes out = {0x36, 0x04, mode, 2};
  for (int g = 0; g < count; ++g) appendGlyph(out, g, 2);
  if (mode & 0x06) {
    for (int g = 0; g < count; ++g) {
      std::vector<std::uint16_t> entry;
      // Glyphs past the end of the given table still get a bare 0xFFFF, because the format finds a
      // glyph's entry only by counting terminators.
      if (g < static_cast<int>(table.size())) entry = table[g];
      entry.push_back(0xFFFF);
      for (auto v : entry) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
      }
    }
  }
  return out;
}

// The fields stand in the order they have in the file, after the magic and the version. The
// defaults describe 256 glyphs of 8 x 2 pixels.
struct Psf2Header {
  std::uint32_t headerSize = 32, flags = 0, length = 256, charsize = 0, height = 2, width = 8;
};

void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PSF2 font; table[g] is glyph g's UTF-8 entry (with 0xFE where wanted),
// ended by 0xFF. charsize 0 means exactly height x bytes per row.
Bytes psf2(Psf2Header h, const std::vector<std::string>& table = {}) {
  // Row bytes round up: 12 pixels take 2 bytes, so 3 rows take 6. The header is a copy, so the
  // caller's charsize stays 0.
  if (h.charsize == 0) h.charsize = h.height * ((h.width + 7) / 8);
  Bytes out = {0x72, 0xb5, 0x4a, 0x86};
  put32(out, 0);
  put32(out, h.headerSize);
  put32(out, h.flags);
  put32(out, h.length);
  put32(out, h.charsize);
  put32(out, h.height);
  put32(out, h.width);
  // Magic and fields already take 32 bytes, so the default size changes nothing and 40 adds 8
  // bytes of padding. A size of 16 cuts off everything from the glyph count on, which the
  // malformed header case uses.
  out.resize(h.headerSize, 0xAA);  // header padding the reader must step over
  for (std::uint32_t g = 0; g < h.length; ++g) appendGlyph(out, static_cast<int>(g), h.charsize);
  if (h.flags & 1) {
    for (std::uint32_t g = 0; g < h.length; ++g) {
      // Entries are copied byte for byte without a check, which lets tests store invalid UTF-8.
      if (g < table.size()) out.insert(out.end(), table[g].begin(), table[g].end());
      out.push_back(0xFF);
    }
  }
  return out;
}

// A failed parse is reported but does not stop the test, which then goes on with a default font.
PsfFont parsed(const Bytes& bytes) {
  std::string error;
  auto font = PsfFont::parse(bytes, &error);
  EXPECT_TRUE(font.has_value()) << error;
  return font ? std::move(*font) : PsfFont{};
}

TEST(PsfFont, Psf1WithoutTableShowsGlyphNForCodePointNAndQuestionMarkBeyond) {
  const PsfFont font = parsed(psf1(0x00));
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 2);
  EXPECT_EQ(font.bytesPerRow(), 1);
  EXPECT_EQ(font.glyphCount(), 256);
  EXPECT_EQ(glyphIndex(font.glyph(U'A')), 65);
  EXPECT_EQ(glyphIndex(font.glyph(0)), 0);
  EXPECT_EQ(glyphIndex(font.glyph(255)), 255);
  // Without a table the question mark is found by its own code, as glyph 63.
  EXPECT_EQ(glyphIndex(font.glyph(256)), '?');
  EXPECT_EQ(glyphIndex(font.glyph(0x1F43B)), '?');
}

TEST(PsfFont, Psf1Mode1Holds512Glyphs) {
  const PsfFont font = parsed(psf1(0x01));
  EXPECT_EQ(font.glyphCount(), 512);
  // Index 300 needs the second glyph byte, so a reader that kept only the low eight bits would
  // give 44.
  EXPECT_EQ(glyphIndex(font.glyph(300)), 300);
  EXPECT_EQ(glyphIndex(font.glyph(511)), 511);
  EXPECT_EQ(glyphIndex(font.glyph(512)), '?');
}

TEST(PsfFont, Psf1TableMapsListedCharactersAndNotTheMembersOfSequences) {
  // 0xFFFE begins a sequence that runs to the next 0xFFFE or to the 0xFFFF that ends the entry.
  // Only the characters before it map to the glyph by themselves.
  std::vector<std::vector<std::uint16_t>> table(256);
  table[1] = {0x0041, 0x0391, 0xFFFE, 0x0045, 0x0301};  // A, Alpha, then E + acute as a pair
  table[6] = {0x1234};  // after the sequence the next glyph's entry reads normally
  table[63] = {'?'};
  table[200] = {0x00E9};
  const PsfFont font = parsed(psf1(0x02, table));
  EXPECT_EQ(glyphIndex(font.glyph(U'A')), 1);
  EXPECT_EQ(glyphIndex(font.glyph(0x0391)), 1);
  EXPECT_EQ(glyphIndex(font.glyph(0x1234)), 6);
  // U+00E9 is 233, so finding glyph 200 shows that the table was used and not the index.
  EXPECT_EQ(glyphIndex(font.glyph(0x00E9)), 200);
  // With a table the glyph index no longer stands for the code point.
  EXPECT_EQ(glyphIndex(font.glyph(U'B')), 63);
  // Both characters occur only inside the sequence, so each counts as missing and gets the
  // question mark's glyph.
  EXPECT_EQ(glyphIndex(font.glyph(U'E')), 63);
  EXPECT_EQ(glyphIndex(font.glyph(0x0301)), 63);
}

TEST(PsfFont, Psf1SequenceFlagAloneAlsoMeansATable) {
  std::vector<std::vector<std::uint16_t>> table(256);
  // The characters sit far from their own codes: Z is 90 and the question mark 63. If the table
  // were ignored, these lookups would give 90 and 65.
  table[7] = {'Z'};
  table[8] = {'?'};
  const PsfFont font = parsed(psf1(0x04, table));
  EXPECT_EQ(glyphIndex(font.glyph(U'Z')), 7);
  EXPECT_EQ(glyphIndex(font.glyph(U'A')), 8);
}

TEST(PsfFont, MissingCharactersShowTheReplacementCharacterWhenTheFontHasOne) {
  std::vector<std::vector<std::uint16_t>> table(256);
  // The font has both fallbacks, so getting glyph 4 for a missing character shows that U+FFFD is
  // preferred to the question mark.
  table[4] = {0xFFFD};
  table[63] = {'?'};
  const PsfFont font = parsed(psf1(0x02, table));
  EXPECT_EQ(glyphIndex(font.glyph(0x4E00)), 4);
  EXPECT_EQ(glyphIndex(font.glyph(U'?')), 63);
}

TEST(PsfFont, FontWithNeitherReplacementNorQuestionMarkStillGivesAWholeGlyph) {
  std::vector<std::vector<std::uint16_t>> table(256);
  table[9] = {'x'};
  const PsfFont font = parsed(psf1(0x02, table));
  // Which glyph comes back is left open; only its size is fixed, at 2 rows of one byte.
  EXPECT_EQ(font.glyph(U'y').size(), 2u);
}

TEST(PsfFont, Psf2TableDecodesUtf8AndSkipsSequences) {
  Psf2Header h;
  h.flags = 1;
  // More than 256 glyphs, so that the last index, 299, does not fit in one byte.
  h.length = 300;
  std::vector<std::string> table(300);
  table[1] = "A\xCE\x91";         // A and U+0391
  table[2] = "\xE2\x98\xBA";      // U+263A, three bytes
  table[3] = "\xF0\x9F\x90\xBB";  // U+1F43B, four bytes
  table[4] =
      "\xFE"
      "E\xCC\x81";  // only the pair E + U+0301
  table[5] =
      "\xC3\xA9\xFE"
      "e\xCC\x81";  // U+00E9 alone, then a pair
  table[63] = "?";
  // The fallback can be found only if the table is read to its very end. Glyph 63 has the question
  // mark, yet missing characters must give 299.
  table[299] = "\xEF\xBF\xBD";  // U+FFFD in the last glyph
  const PsfFont font = parsed(psf2(h, table));
  EXPECT_EQ(font.glyphCount(), 300);
  EXPECT_EQ(glyphIndex(font.glyph(U'A')), 1);
  EXPECT_EQ(glyphIndex(font.glyph(0x0391)), 1);
  EXPECT_EQ(glyphIndex(font.glyph(0x263A)), 2);
  EXPECT_EQ(glyphIndex(font.glyph(0x1F43B)), 3);
  EXPECT_EQ(glyphIndex(font.glyph(0x00E9)), 5);
  EXPECT_EQ(glyphIndex(font.glyph(U'E')), 299);
  EXPECT_EQ(glyphIndex(font.glyph(0x0301)), 299);
  EXPECT_EQ(glyphIndex(font.glyph(U'e')), 299);
}

TEST(PsfFont, Psf2HonoursHeaderSizeWideGlyphsAndPaddedCharsize) {
  Psf2Header h;
  h.headerSize = 40;
  h.width = 12;  // two bytes a row
  h.height = 3;
  // Glyphs are 8 bytes apart though only 6 are bitmap, so B (66) starts at 40 + 66 * 8 = 568.
  // Stepping by 6 would land at 436, on bytes that are zero.
  h.charsize = 8;  // two bytes of padding after the six of each glyph
  // Just enough glyphs to include the question mark (63) and B (66), which makes 70 the first code
  // beyond the font.
  h.length = 70;
  const PsfFont font = parsed(psf2(h));
  EXPECT_EQ(font.width(), 12);
  EXPECT_EQ(font.height(), 3);
  EXPECT_EQ(font.bytesPerRow(), 2);
  const auto glyph = font.glyph(U'B');
  // The padding is not handed out: 3 rows of 2 bytes.
  ASSERT_EQ(glyph.size(), 6u);
  EXPECT_EQ(glyphIndex(glyph), 'B');
  EXPECT_EQ(glyphIndex(font.glyph(70)), '?');
}

// Every cut of a good font must fail cleanly (ASan watches the reads).
TEST(PsfFont, EveryTruncationOfAFontIsRejected) {
  std::vector<std::vector<std::uint16_t>> table1(256);
  table1[1] = {0x41, 0xFFFE, 0x45, 0x301};
  Psf2Header withTable;
  withTable.flags = 1;
  withTable.length = 64;
  std::vector<std::string> table2(64);
  table2[3] =
      "\xF0\x9F\x90\xBB\xFE"
      "e\xCC\x81";
  Psf2Header wide;
  wide.headerSize = 36;
  wide.width = 16;
  wide.length = 40;
  const std::vector<std::pair<const char*, Bytes>> fonts = {
      {"PSF1", psf1(0x00)},
      {"PSF1 with table", psf1(0x02, table1)},
      {"PSF2 with table", psf2(withTable, table2)},
      {"PSF2 wide", psf2(wide)},
  };
  for (const auto& [name, bytes] : fonts) {
    // The whole font must parse first, or the cuts could be failing for some other reason.
    ASSERT_TRUE(PsfFont::parse(bytes).has_value()) << name;
    // Lengths run from 0 to one byte short. The last cut takes a glyph byte from fonts without a
    // table, and part of the final terminator from those with one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // A copy of exactly n bytes, so a read past it is caught.
      const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      std::string error;
      EXPECT_FALSE(PsfFont::parse(cut, &error).has_value()) << name << " cut at " << n;
      EXPECT_FALSE(error.empty()) << name << " cut at " << n;
    }
  }
}

// One glyph with a sound header and bitmap, so the table entry is the only thing that can be
// refused.
Bytes withPsf2Table(const std::string& entry) {
  Psf2Header h;
  h.flags = 1;
  h.length = 1;
  return psf2(h, {entry});
}

TEST(PsfFont, MalformedFontsAreRejectedWithTheReason) {
  Psf2Header smallHeader;
  smallHeader.headerSize = 16;
  Psf2Header zeroWidth;
  zeroWidth.width = 0;
  Psf2Header zeroHeight;
  zeroHeight.height = 0;
  Psf2Header hugeWidth;
  hugeWidth.width = 100000;
  // A row of 100000 pixels takes 12500 bytes, so one glyph of two rows is 25000. The file holds
  // all of them, so the size itself must be the reason for refusal and not a lack of data.
  hugeWidth.length = 1;
  Psf2Header noGlyphs;
  noGlyphs.length = 0;
  Psf2Header shortGlyphs;
  shortGlyphs.height = 8;
  // Eight rows of one byte need 8, so 7 is one short. Being nonzero, the value is kept by psf2.
  shortGlyphs.charsize = 7;
  Bytes headerPastEnd = psf2(Psf2Header{});
  // The header size is at offset 8, low byte first, and becomes 0x000FFFFF = 1048575 in a file of
  // 544 bytes.
  headerPastEnd[8] = 0xFF;  // a header of about a megabyte
  headerPastEnd[9] = 0xFF;
  headerPastEnd[10] = 0x0F;
  Bytes hugeCount = psf2(Psf2Header{});
  // Offset 16 holds the glyph count. At 2 bytes each the glyphs would take 8589934590 bytes, more
  // than 32 bits can hold, while the file has 512.
  for (int i = 16; i < 20; ++i) hugeCount[i] = 0xFF;  // 2^32 - 1 glyphs
  Bytes psf1ZeroHeight = psf1(0x00);
  psf1ZeroHeight[3] = 0;

  // The reason is a part of the expected message, so a font refused for a different flaw than the
  // intended one fails the test.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a PSF font"},
      {"unknown magic", {0x89, 'P', 'N', 'G', 0, 0, 0, 0}, "not a PSF font"},
      {"PSF1 glyph height 0", psf1ZeroHeight, "height 0"},
      {"PSF2 header size below 32", psf2(smallHeader), "header size"},
      {"PSF2 header size past the end", headerPastEnd, "truncated"},
      {"PSF2 width 0", psf2(zeroWidth), "glyph size"},
      {"PSF2 height 0", psf2(zeroHeight), "glyph size"},
      {"PSF2 absurd width", psf2(hugeWidth), "glyph size"},
      {"PSF2 without glyphs", psf2(noGlyphs), "without glyphs"},
      {"PSF2 charsize below the bitmap size", psf2(shortGlyphs), "does not fit"},
      {"PSF2 glyph count beyond the file", hugeCount, "truncated"},
      {"PSF2 lone continuation byte", withPsf2Table("\x80"), "UTF-8"},
      {"PSF2 overlong form", withPsf2Table("\xC0\x80"), "UTF-8"},
      {"PSF2 surrogate", withPsf2Table("\xED\xA0\x80"), "UTF-8"},
      {"PSF2 beyond U+10FFFF", withPsf2Table("\xF4\x90\x80\x80"), "UTF-8"},
      {"PSF2 lead byte without its continuation",
       withPsf2Table("\xC3"
                     "A"),
       "UTF-8"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PsfFont::parse(c.bytes, &error).has_value()) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(PsfFont, ParseWithoutAnErrorStringStillFailsCleanly) {
  // A correct PSF1 magic and mode, but the height byte that completes the 4-byte header is absent.
  const Bytes junk = {0x36, 0x04, 0x00};
  EXPECT_FALSE(PsfFont::parse(junk).has_value());
}

class PsfFontFiles : public testing::TempDirTest {
 protected:
  void writePlain(const std::string& name, const Bytes& bytes) const {
    // The temporary stream is closed at the end of the statement, so the file is complete when a
    // test loads it.
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The assertions need a void function and leave only this helper; the calling test continues
  // after a failure.
  void writeGzip(const std::string& name, const Bytes& bytes) const {
    gzFile gz = gzopen(path(name).c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    // Closing flushes the remaining compressed data and writes the trailer, so the file is
    // complete only after this call.
    ASSERT_EQ(gzclose(gz), Z_OK);
  }
  Bytes readBack(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(PsfFontFiles, PlainAndGzipFilesLoadTheSameFont) {
  std::vector<std::vector<std::uint16_t>> table(256);
  table[10] = {0x263A};
  table[63] = {'?'};
  const Bytes bytes = psf1(0x02, table);
  writePlain("plain.psf", bytes);
  writeGzip("packed.psf.gz", bytes);
  for (const char* name : {"plain.psf", "packed.psf.gz"}) {
    std::string error;
    const auto font = PsfFont::load(path(name), &error);
    ASSERT_TRUE(font.has_value()) << name << ": " << error;
    EXPECT_EQ(glyphIndex(font->glyph(0x263A)), 10) << name;
    EXPECT_EQ(glyphIndex(font->glyph(U'A')), 63) << name;
  }
}

TEST_F(PsfFontFiles, DamagedOrMissingFilesFailNamingTheFile) {
  writeGzip("good.psf.gz", psf1(0x00));
  const Bytes packed = readBack("good.psf.gz");
  // A gzip file has 10 header and 8 trailer bytes, so more than 20 leaves compressed data to
  // damage.
  ASSERT_GT(packed.size(), 20u);
  // Half the file keeps the gzip header, so it is still recognised as gzip, but loses the trailer.
  writePlain("cut.psf.gz", Bytes(packed.begin(),
                                 packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)));
  Bytes corrupt = packed;
  // The first ten bytes are the gzip header and stay intact, so the failure comes from unpacking.
  // XOR with a nonzero value changes each byte after them.
  for (std::size_t i = 10; i < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
  writePlain("corrupt.psf.gz", corrupt);
  // This one unpacks without error, so the refusal comes from the font parser and must still name
  // the file.
  writeGzip("notafont.psf.gz", Bytes{'h', 'e', 'l', 'l', 'o'});
  // A pipe would hold the game for good, waiting for a writer: refused at once.
  ASSERT_EQ(::mkfifo(path("pipe.psf").c_str(), 0600), 0);

  const std::vector<std::pair<const char*, const char*>> cases = {
      {"absent.psf", "cannot open"},         {"pipe.psf", "it is a pipe, not a file"},
      {"cut.psf.gz", "truncated gzip"},      {"corrupt.psf.gz", "gzip"},
      {"notafont.psf.gz", "not a PSF font"},
  };
  for (const auto& [name, reason] : cases) {
    std::string error;
    EXPECT_FALSE(PsfFont::load(path(name), &error).has_value()) << name;
    EXPECT_NE(error.find(path(name)), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(PsfFontFiles, ConsoleFontsNameTheMissingFileAndItsPackage) {
  std::string error;
  EXPECT_FALSE(ConsoleFonts::load(dir_.string(), &error).has_value());
  EXPECT_NE(error.find("Lat15-VGA8.psf.gz"), std::string::npos) << error;
  EXPECT_NE(error.find("console-setup-linux"), std::string::npos) << error;

  // With the first font in place, the search gets as far as the second. If the source font is not
  // installed, copy_file throws and the test fails here.
  std::filesystem::copy_file(GRENDARA_FONT_DIR "/Lat15-VGA8.psf.gz", path("Lat15-VGA8.psf.gz"));
  EXPECT_FALSE(ConsoleFonts::load(dir_.string(), &error).has_value());
  EXPECT_NE(error.find("Lat15-VGA14.psf.gz"), std::string::npos) << error;
  EXPECT_NE(error.find("console-setup-linux"), std::string::npos) << error;
}

TEST_F(PsfFontFiles, ConsoleFontsRejectAFontOfTheWrongHeight) {
  std::filesystem::copy_file(GRENDARA_FONT_DIR "/Lat15-VGA8.psf.gz", path("Lat15-VGA8.psf.gz"));
  // The 8-row font is stored under the 14-row name, so the file is a valid font and only its
  // height is wrong.
  std::filesystem::copy_file(GRENDARA_FONT_DIR "/Lat15-VGA8.psf.gz", path("Lat15-VGA14.psf.gz"));
  std::string error;
  EXPECT_FALSE(ConsoleFonts::load(dir_.string(), &error).has_value());
  EXPECT_NE(error.find("expected 8x14"), std::string::npos) << error;
}

// Spans have no equality operator, so the rows are copied into a vector to be compared.
Bytes rows(std::span<const std::uint8_t> glyph) {
  return Bytes(glyph.begin(), glyph.end());
}

// The VGA fonts' own shapes, so a wrong table lookup or offset shows.
TEST(ConsoleFonts, RealFontsHoldTheVgaShapes) {
  std::string error;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
  ASSERT_TRUE(fonts.has_value()) << error;
  EXPECT_EQ(fonts->font8.width(), 8);
  EXPECT_EQ(fonts->font8.height(), 8);
  EXPECT_EQ(fonts->font14.height(), 14);
  EXPECT_EQ(fonts->font8.glyphCount(), 256);

  // Each byte is one row with the leftmost pixel in the high bit: 0x38 is 00111000, the top of the
  // letter.
  EXPECT_EQ(rows(fonts->font8.glyph(U'A')),
            (Bytes{0x38, 0x6c, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0x00}));
  // Fourteen rows: two blank above, nine of letter and three blank below, so an offset wrong by
  // even one row shows.
  EXPECT_EQ(rows(fonts->font14.glyph(U'A')), (Bytes{0x00, 0x00, 0x38, 0x6c, 0xc6, 0xc6, 0xc6, 0xfe,
                                                    0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00}));
  EXPECT_EQ(rows(fonts->font8.glyph(U'_')), (Bytes{0, 0, 0, 0, 0, 0, 0, 0xff}));
  // The accented letter must have a glyph of its own and not fall back to the plain one.
  EXPECT_NE(rows(fonts->font8.glyph(0x00E9)), rows(fonts->font8.glyph(U'e')));
  // The fonts have U+FFFD (a diamond), which stands in for what they lack.
  EXPECT_EQ(rows(fonts->font8.glyph(0x4E00)),
            (Bytes{0x10, 0x38, 0x7c, 0xfe, 0x7c, 0x38, 0x10, 0x00}));
  EXPECT_EQ(rows(fonts->font8.glyph(0x4E00)), rows(fonts->font8.glyph(0xFFFD)));
}

}  // namespace
}  // namespace grendara
