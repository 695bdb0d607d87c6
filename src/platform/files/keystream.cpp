// The scrambler's keystream, from libsodium's ChaCha20.
#include "platform/files/keystream.h"

#include <sodium.h>

#include <array>

namespace grendara::dovadez {
namespace {

// Every file is scrambled with the same nonce: the key alone decides the
// stream, so the one command both scrambles and unscrambles.
constexpr std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> kNonce{};
// Says what the hash is for, so the key's hash is used for nothing else.
constexpr std::string_view kContext = "grendara save file";

}  // namespace

bool scramble(std::span<std::uint8_t> bytes, std::string_view key) {
  if (sodium_init() < 0) return false;
  // The cipher takes no null buffer, and that is what an empty file's bytes may be.
  if (bytes.empty()) return true;
  std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> streamKey{};
  crypto_generichash(streamKey.data(), streamKey.size(),
                     reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                     reinterpret_cast<const unsigned char*>(kContext.data()), kContext.size());
  crypto_stream_chacha20_xor(bytes.data(), bytes.data(), bytes.size(), kNonce.data(),
                             streamKey.data());
  sodium_memzero(streamKey.data(), streamKey.size());
  return true;
}

}  // namespace grendara::dovadez
