// The save cipher's key rule, shared by the settings, the page and dovadez.
#include "platform/files/cipher_key.h"

#include <gtest/gtest.h>

namespace grendara {
namespace {

TEST(CipherKey, AKeyIsExactlyFiveDecimalDigits) {
  struct Case {
    const char* text;
    bool key;
  } cases[] = {{"12345", true},   {"00000", true},  {"99999", true},  {"1234", false},
               {"123456", false}, {"1234a", false}, {"-1234", false}, {" 1234", false},
               {"12 45", false},  {"", false},      {"١٢٣٤٥", false}};
  for (const Case& c : cases) EXPECT_EQ(isCipherKey(c.text), c.key) << '"' << c.text << '"';
}

}  // namespace
}  // namespace grendara
