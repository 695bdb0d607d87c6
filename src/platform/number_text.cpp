// Writing and reading the game's whole numbers.
#include "platform/number_text.h"

#include <charconv>

namespace grendara {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string formatNumber(int value) {
  const long long v = value;  // wide enough to negate the most negative int
  // Written backwards into a buffer and made a string once: the status is printed every turn.
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* at = end;
  *--at = ' ';
  unsigned long long magnitude = static_cast<unsigned long long>(v < 0 ? -v : v);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = v < 0 ? '-' : ' ';
  return std::string(at, end);
}

std::optional<Int16> parseNumber(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if (value < -32768 || value > 32767) return std::nullopt;
  return Int16(value);
}

bool looksLikeNumber(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace grendara
