// The save cipher's key rule, the one the game's settings, the page and
// dovadez all check a key by: exactly five decimal digits. Kept apart from
// the keystream, so the game checks keys without linking the cipher.
#pragma once

#include <algorithm>
#include <string_view>

namespace grendara {

// Exactly five decimal digits.
constexpr bool isCipherKey(std::string_view text) {
  return text.size() == 5 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace grendara
