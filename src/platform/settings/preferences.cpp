// Choosing the default soundfont and reading the percentages.
#include "platform/settings/preferences.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace grendara {

// Where the build was told these lie on this machine.
const char* const kDefaultSoundfont = GRENDARA_SOUNDFONT;
const char* const kFallbackSoundfont = GRENDARA_SOUNDFONT_FALLBACK;

std::string defaultSoundfont(const std::string& preferred, const std::string& fallback) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(preferred, ec)) return preferred;
  if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
  return preferred;
}

// Reads a double, so "1e2" and "50.0" count as 100 and 50, while "50%" fails because the reading
// stops before the end of the text. "inf" and "nan" parse too, hence the isfinite test. The range
// is checked before the cast, as casting a double too large for int is undefined.
std::optional<int> wholeNumberIn(std::string_view text, int lowest, int highest) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
      v != std::floor(v) || v < lowest || v > highest)
    return std::nullopt;
  return static_cast<int>(v);
}

std::optional<WindowSize> windowSizeIn(std::string_view text) {
  // Splits at the first x: "640x480x2" leaves "480x2" as the height, which wholeNumberIn refuses
  // for its unread tail.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = wholeNumberIn(text.substr(0, x), kSmallestWindowWidth, kLargestWindowSide);
  const auto h = wholeNumberIn(text.substr(x + 1), kSmallestWindowHeight, kLargestWindowSide);
  if (!w || !h) return std::nullopt;
  return WindowSize{*w, *h};
}

std::optional<bool> integerScaleNamed(std::string_view text) {
  if (text == "integer") return true;
  if (text == "fit") return false;
  return std::nullopt;
}

}  // namespace grendara
