// dovadez's keystream: scrambling twice with one key gives back any bytes, and
// another key scrambles them otherwise. The first five bytes of the input
// choose the key (each as a digit), the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/files/cipher_key.h"
#include "platform/files/keystream.h"

using namespace grendara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string key = "00000";
  const std::size_t keyBytes = std::min<std::size_t>(size, key.size());
  for (std::size_t i = 0; i < keyBytes; ++i) key[i] = static_cast<char>('0' + data[i] % 10);
  FUZZ_CHECK(isCipherKey(key));
  const std::vector<std::uint8_t> file(data + keyBytes, data + size);

  std::vector<std::uint8_t> bytes = file;
  FUZZ_CHECK(dovadez::scramble(bytes, key));
  const std::vector<std::uint8_t> scrambled = bytes;
  FUZZ_CHECK(dovadez::scramble(bytes, key));
  FUZZ_CHECK(bytes == file);

  // Sixteen bytes the same under two keys would take a keystream collision
  // of one chance in 2^128.
  if (file.size() >= 16) {
    FUZZ_CHECK(scrambled != file);
    std::string other = key;
    other[4] = static_cast<char>('0' + (other[4] - '0' + 1) % 10);
    bytes = file;
    FUZZ_CHECK(dovadez::scramble(bytes, other));
    FUZZ_CHECK(bytes != scrambled);
  }
  return 0;
}
