// Reading the console-setup PSF fonts (PSF1 and PSF2, plain or gzip-compressed)
// and finding the glyph a Unicode character is shown with.
#include "platform/console/psf_font.h"

#include <zlib.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/files/regular_file.h"
#include "platform/utf8.h"

namespace grendara {
namespace {

// No console font comes near this; anything larger is not a font (or a gzip bomb).
constexpr std::size_t kMaxFileBytes = 16u << 20;

// The two magics differ already in their first byte, 0x36 against 0x72, and parse relies on this
// when it later tells the formats apart by bytes[0] alone.
constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xb5, 0x4a, 0x86};
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;  // implies a table too
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::size_t kPsf2HeaderBytes = 32;
// Generous bounds for a glyph cell; they keep every size in an int.
constexpr std::uint32_t kMaxGlyphSide = 256;
// Bounds the bytes one glyph may claim in a PSF2 header, which can be more than its rows need.
// Every accepted size therefore fits the int fields of PsfFont.
constexpr std::uint32_t kMaxGlyphBytes = 1u << 16;

// Returns nullopt_t rather than a particular optional, so the same helper can end any function
// here that returns an optional. A null `error` just drops the message.
std::nullopt_t fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

// Reads four bytes, lowest first: 20 00 00 00 gives 32. The caller must have checked that at + 4
// bytes exist. Each byte is widened to unsigned before its shift, since a byte of 0x80 or more
// shifted by 24 would not fit a signed int.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
  if (bytes.size() < magic.size()) return false;
  for (std::size_t i = 0; i < magic.size(); ++i) {
    if (bytes[i] != magic[i]) return false;
  }
  return true;
}

// Inflates one gzip stream chunk by chunk, because the unpacked size is not known beforehand. Once
// the decoder has started, every way out must pass inflateEnd, or zlib's working memory leaks.
std::optional<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> in,
                                                std::string& error) {
  // The zeroed structure matters: null allocator fields make zlib use its own allocation
  // functions.
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) {  // +16: gzip wrapper only
    error = "cannot start the gzip decoder";
    return std::nullopt;
  }
  // The cast only satisfies zlib's non-const pointer type; inflate reads its input and does not
  // write to it.
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  std::vector<std::uint8_t> out;
  constexpr std::size_t kChunk = 64 * 1024;
  int rc = Z_OK;
  while (rc == Z_OK) {
    // Tested before each new chunk, so the buffer never grows more than one chunk beyond the
    // limit, however much the input would expand to.
    if (out.size() >= kMaxFileBytes) {
      inflateEnd(&zs);
      error = "decompresses to more than " + std::to_string(kMaxFileBytes) + " bytes";
      return std::nullopt;
    }
    const std::size_t used = out.size();
    out.resize(used + kChunk);
    // Set again on every pass, since the resize may have moved the buffer.
    zs.next_out = out.data() + used;
    zs.avail_out = static_cast<uInt>(kChunk);
    rc = inflate(&zs, Z_NO_FLUSH);
    // Cuts off the part of the chunk inflate left unfilled. With 1000 of the 65536 bytes still
    // free, 64536 are kept, and the next pass goes on right behind them.
    out.resize(used + kChunk - zs.avail_out);
  }
  // Copied while the stream is still open, because the message belongs to the decoder's state.
  const std::string detail = zs.msg ? zs.msg : "";
  inflateEnd(&zs);
  if (rc == Z_STREAM_END) return out;
  // The output always has room here, so no progress means that the input ran out before the end of
  // the stream.
  if (rc == Z_BUF_ERROR) {
    error = "truncated gzip data";
  } else {
    error = "corrupt gzip data" + (detail.empty() ? "" : " (" + detail + ")");
  }
  return std::nullopt;
}

}  // namespace

// Both header branches fill the same fields and leave tableAt at the first bitmap byte; from there
// on the bitmaps are read alike. Any failure returns before the half-filled font can reach the
// caller.
std::optional<PsfFont> PsfFont::parse(std::span<const std::uint8_t> bytes, std::string* error) {
  PsfFont font;
  std::size_t tableAt = 0;
  const auto size = bytes.size();

  if (startsWith(bytes, kPsf1Magic)) {
    if (size < 4) return fail(error, "truncated PSF1 header");
    const std::uint8_t mode = bytes[2];
    const std::uint8_t charsize = bytes[3];
    if (charsize == 0) return fail(error, "PSF1 font with glyphs of height 0");
    // PSF1 stores no width: its glyphs are 8 pixels wide, one byte a row, so the byte count of a
    // glyph is also its height.
    font.width_ = 8;
    font.height_ = charsize;
    font.bytesPerGlyph_ = charsize;
    font.glyphCount_ = (mode & kPsf1Has512) ? 512 : 256;
    font.hasUnicodeTable_ = (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0;
    tableAt = 4;
  } else if (startsWith(bytes, kPsf2Magic)) {
    if (size < kPsf2HeaderBytes) return fail(error, "truncated PSF2 header");
    const std::uint32_t headerSize = le32(bytes, 8);
    const std::uint32_t flags = le32(bytes, 12);
    const std::uint32_t length = le32(bytes, 16);
    const std::uint32_t charsize = le32(bytes, 20);
    const std::uint32_t height = le32(bytes, 24);
    const std::uint32_t width = le32(bytes, 28);
    if (headerSize < kPsf2HeaderBytes) {
      return fail(error, "PSF2 header size " + std::to_string(headerSize) + " is below 32");
    }
    // Keeps tableAt within the data, which the subtraction size - tableAt below depends on; the
    // unsigned result would otherwise wrap to a huge number.
    if (headerSize > size) return fail(error, "truncated PSF2 header");
    if (width == 0 || height == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide) {
      return fail(error, "PSF2 font with unusable glyph size " + std::to_string(width) + "x" +
                             std::to_string(height));
    }
    // Rows are padded to whole bytes: a 9x16 glyph needs 16 * 2 = 32 bytes. With both sides at
    // most 256 the product is at most 8192 and cannot overflow.
    const std::uint32_t needed = height * ((width + 7) / 8);
    if (charsize < needed || charsize > kMaxGlyphBytes) {
      return fail(error, "PSF2 glyph of " + std::to_string(charsize) + " bytes does not fit " +
                             std::to_string(width) + "x" + std::to_string(height));
    }
    if (length == 0) return fail(error, "PSF2 font without glyphs");
    // A larger count would turn negative in the int field. Each glyph takes at least one byte, so
    // such a font would need over 2 GiB of bitmaps anyway.
    if (length > static_cast<std::uint32_t>(INT_MAX)) {
      return fail(error, "truncated glyph bitmaps");
    }
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    font.bytesPerGlyph_ = static_cast<int>(charsize);
    font.glyphCount_ = static_cast<int>(length);
    font.hasUnicodeTable_ = (flags & kPsf2HasTable) != 0;
    tableAt = headerSize;
  } else {
    return fail(error, "not a PSF font (unknown magic number)");
  }

  // 64-bit: a hostile header may claim 2^32 glyphs of 2^16 bytes.
  const std::uint64_t bitmapBytes = static_cast<std::uint64_t>(font.glyphCount_) *
                                    static_cast<std::uint64_t>(font.bytesPerGlyph_);
  if (bitmapBytes > size - tableAt) {
    return fail(error, "truncated glyph bitmaps (" + std::to_string(size - tableAt) + " of " +
                           std::to_string(bitmapBytes) + " bytes)");
  }
  // The narrowing casts lose nothing, as bitmapBytes has just been found to be no more than the
  // bytes left.
  const auto bitmaps = bytes.subspan(tableAt, static_cast<std::size_t>(bitmapBytes));
  font.bitmaps_.assign(bitmaps.begin(), bitmaps.end());
  tableAt += static_cast<std::size_t>(bitmapBytes);

  // The table has one entry per glyph, in glyph order, each closed by an end marker. The loop must
  // therefore read every entry to its end, even parts it does not use, or later characters would
  // be given to the wrong glyph.
  if (font.hasUnicodeTable_) {
    const bool psf1 = bytes[0] == kPsf1Magic[0];
    std::size_t at = tableAt;
    for (int g = 0; g < font.glyphCount_; ++g) {
      const auto truncated = [&] {
        return fail(error, "truncated Unicode table (at glyph " + std::to_string(g) + ")");
      };
      // After a sequence marker come combined characters that name this glyph
      // only together; a single character cannot be shown with them.
      bool inSequence = false;
      for (;;) {
        if (psf1) {
          if (size - at < 2) return truncated();
          // Low byte first: 41 00 is U+0041.
          const char32_t v = static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8);
          at += 2;
          if (v == 0xFFFF) break;
          if (v == 0xFFFE) {
            inSequence = true;
          } else if (!inSequence) {
            // emplace keeps an existing entry, so a character listed under several glyphs stays
            // with the first of them.
            font.unicode_.emplace(v, g);
          }
        } else {
          if (at >= size) return truncated();
          if (bytes[at] == 0xFF) {
            ++at;
            break;
          }
          // 0xFE and 0xFF occur nowhere in valid UTF-8, so the markers can be recognised before
          // any decoding is tried.
          if (bytes[at] == 0xFE) {
            ++at;
            inSequence = true;
            continue;
          }
          char32_t cp = 0;
          switch (decodeUtf8(bytes, at, cp)) {
            case Utf8::ok:
              break;
            case Utf8::truncated:
              return truncated();
            case Utf8::invalid:
              return fail(
                  error, "invalid UTF-8 in the Unicode table (at glyph " + std::to_string(g) + ")");
          }
          if (!inSequence) font.unicode_.emplace(cp, g);
        }
      }
    }
  }

  // Must come before latin_ is filled, which copies replacement_ into each slot without a glyph. A
  // font with neither character falls back on glyph 0.
  if (auto r = font.lookup(0xFFFD)) {
    font.replacement_ = *r;
  } else if (auto q = font.lookup(U'?')) {
    font.replacement_ = *q;
  } else {
    font.replacement_ = 0;
  }
  for (char32_t ch = 0; ch < font.latin_.size(); ++ch)
    font.latin_[ch] = font.lookup(ch).value_or(font.replacement_);
  return font;
}

// The size limit applies to the file as stored, and gunzip applies it again to the unpacked bytes.
std::optional<PsfFont> PsfFont::load(const std::string& path, std::string* error) {
  std::string bytes, trouble;
  if (!readRegularFile(path, kMaxFileBytes, bytes, trouble))
    return fail(error, path + ": cannot open the font file (" + trouble + ")");
  std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());

  std::vector<std::uint8_t> plain;
  // These two bytes open every gzip file and neither PSF magic starts with 0x1f, so the contents
  // decide and the file's name plays no part.
  if (raw.size() >= 2 && raw[0] == 0x1f && raw[1] == 0x8b) {
    std::string why;
    auto inflated = gunzip(raw, why);
    if (!inflated) return fail(error, path + ": " + why);
    plain = std::move(*inflated);
  } else {
    plain = std::move(raw);
  }
  std::string why;
  // The reason is collected separately so that the path can be put in front of it.
  auto font = parse(plain, &why);
  if (!font) return fail(error, path + ": " + why);
  return font;
}

// With a Unicode table only the table counts. Without one the character code is itself the glyph
// index, so a 256-glyph font has nothing for U+0100.
std::optional<int> PsfFont::lookup(char32_t ch) const {
  if (hasUnicodeTable_) {
    const auto it = unicode_.find(ch);
    if (it == unicode_.end()) return std::nullopt;
    return it->second;
  }
  if (ch < static_cast<char32_t>(glyphCount_)) return static_cast<int>(ch);
  return std::nullopt;
}

// The span points into bitmaps_ and lasts only as long as they do. It covers the visible rows,
// leaving out any spare bytes a glyph has: in an 8x14 font with 14-byte glyphs, index 65 starts at
// byte 910 and gives 14 bytes.
std::span<const std::uint8_t> PsfFont::glyph(char32_t ch) const {
  if (glyphCount_ == 0 || bitmaps_.empty()) return {};
  const int index = ch < latin_.size() ? latin_[ch] : lookup(ch).value_or(replacement_);
  return std::span<const std::uint8_t>(bitmaps_).subspan(
      static_cast<std::size_t>(index) * static_cast<std::size_t>(bytesPerGlyph_),
      static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerRow()));
}

std::optional<ConsoleFonts> ConsoleFonts::load(const std::string& directory, std::string* error) {
  const auto one = [&](const char* name, int height) -> std::optional<PsfFont> {
    const std::string path = directory + "/" + name;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined is reported as not found.
    if (!std::filesystem::exists(path, ec)) {
      return fail(error, std::string("console font ") + name + " not found in " + directory +
                             " (the package console-setup-linux provides it)");
    }
    auto font = PsfFont::load(path, error);
    // A failed load has already set `error`, so only a font that was read but has the wrong cell
    // size is turned down here.
    if (font && (font->width() != 8 || font->height() != height)) {
      return fail(error, path + ": has " + std::to_string(font->width()) + "x" +
                             std::to_string(font->height()) + " glyphs, expected 8x" +
                             std::to_string(height));
    }
    return font;
  };
  auto font8 = one("Lat15-VGA8.psf.gz", 8);
  if (!font8) return std::nullopt;
  auto font14 = one("Lat15-VGA14.psf.gz", 14);
  if (!font14) return std::nullopt;
  return ConsoleFonts{std::move(*font8), std::move(*font14)};
}

}  // namespace grendara
