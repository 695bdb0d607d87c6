// Reading UTF-8 text one character at a time, strictly: no overlong forms,
// no surrogates, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace grendara {

enum class Utf8 { ok, invalid, truncated };

// Decodes the character at `at` into `out` and steps past it; on failure
// leaves `at` where it was.
inline Utf8 decodeUtf8(std::span<const std::uint8_t> bytes, std::size_t& at, char32_t& out) {
  const std::uint8_t lead = bytes[at];
  int extra;
  char32_t cp, minimum;
  if (lead < 0x80) {
    out = lead;
    ++at;
    return Utf8::ok;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return Utf8::invalid;
  }
  if (bytes.size() - at <= static_cast<std::size_t>(extra)) return Utf8::truncated;
  for (int i = 1; i <= extra; ++i) {
    const std::uint8_t c = bytes[at + i];
    if ((c & 0xC0) != 0x80) return Utf8::invalid;
    cp = cp << 6 | (c & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Utf8::invalid;
  out = cp;
  at += extra + 1;
  return Utf8::ok;
}

}  // namespace grendara
