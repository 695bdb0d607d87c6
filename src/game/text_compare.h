// Typed answers are compared lower-cased, as whole texts.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace grendara {

inline std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace grendara
