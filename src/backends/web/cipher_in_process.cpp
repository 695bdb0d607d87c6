// The cipher in the page: the very keystream dovadez scrambles with, called as
// a library over the file's bytes, since a page runs no programs.
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/cipher_key.h"
#include "platform/files/cipher_run.h"
#include "platform/files/keystream.h"

namespace grendara {

std::string runCipher(const SaveCipher& cipher, const std::string& file) {
  const std::string failed = "the dovadez cipher failed";
  if (!isCipherKey(cipher.key)) return failed + " (the key is not five digits)";
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed + " (cannot read " + file + ")";
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!dovadez::scramble(bytes, cipher.key)) return failed + " (no libsodium in the page)";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? std::string() : failed + " (cannot write " + file + ")";
}

}  // namespace grendara
