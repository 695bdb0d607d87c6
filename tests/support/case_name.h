// Names for the cases of a parameterized test, made from their descriptions:
// "the seventh crosses east" runs as .../TheSeventhCrossesEast.
#pragma once

#include <cctype>
#include <string>

namespace grendara::testing {

inline std::string caseName(const std::string& what) {
  std::string name;
  bool upper = true;
  for (unsigned char c : what) {
    if (std::isalnum(c)) {
      name += static_cast<char>(upper ? std::toupper(c) : c);
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

// The name generator INSTANTIATE_TEST_SUITE_P takes, for cases with a `what`.
struct ByWhat {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return caseName(info.param.what);
  }
};

}  // namespace grendara::testing
