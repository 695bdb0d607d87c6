// PNG chunks, CRC-32 and Adler-32 by hand, the deflate stream stored as it is.
#include "backends/web/stored_png.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace grendara {
namespace {

// The most a stored deflate block holds.
constexpr std::size_t kStoredBlock = 65535;

const std::array<std::uint32_t, 256>& crcTable() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = crcTable()[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void bigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void chunk(std::string& png, std::string_view type, std::string_view data) {
  bigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::string body(type);
  body.append(data);
  png.append(body);
  bigEndian(png, crc32(body));
}

// A zlib stream of stored blocks, with the Adler-32 of the data at its end.
std::string storedZlib(std::string_view data) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (const char c : data) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(kStoredBlock, data.size() - at);
    const bool last = at + length == data.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(data.substr(at, length));
    at += length;
  } while (at < data.size());
  bigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string storedPng(const Framebuffer& screen) {
  const int width = screen.width(), height = screen.height();
  const std::vector<std::uint8_t> rgb = screen.toRgb();
  // Each row starts with filter type 0: the bytes as they are.
  std::string rows;
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  rows.reserve((stride + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows.push_back('\0');
    const auto* row = rgb.data() + stride * static_cast<std::size_t>(y);
    rows.append(reinterpret_cast<const char*>(row), stride);
  }
  std::string header;
  bigEndian(header, static_cast<std::uint32_t>(width));
  bigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", storedZlib(rows));
  chunk(png, "IEND", {});
  return png;
}

}  // namespace grendara
