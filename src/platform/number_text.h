// Whole numbers as the console and the save file write them, and reading
// them back: "-" or a blank, the digits, one blank.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/int16.h"

namespace grendara {

std::string formatNumber(int value);

// A 16-bit number, with blanks around it and an optional sign; nullopt for
// anything else, a number too large for 16 bits included.
std::optional<Int16> parseNumber(std::string_view text);

// True for a sign and digits alone (whatever their size): a number, if perhaps out of range.
bool looksLikeNumber(std::string_view text);

}  // namespace grendara
