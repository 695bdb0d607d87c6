// The libsodium calls of the keystream, passed to the page's libsodium, which
// loads when the cipher is first used.
#include <emscripten.h>
#include <sodium.h>

#include <cstring>

namespace {

// The JavaScript stays as written: the formatter would break its arrows.
// clang-format off
// The page's libsodium loads when the cipher first needs it, the game waiting
// for it; it stays at globalThis.grendaraSodium from then on.
EM_ASYNC_JS(int, pageSodiumReady, (), {
  if (!globalThis.grendaraSodium) {
    try {
      const sodium = (await import("./libsodium-wrappers.mjs")).default;
      await sodium.ready;
      globalThis.grendaraSodium = sodium;
    } catch (error) {
      console.warn("grendara: the cipher's libsodium could not be loaded:", error);
      return 0;
    }
  }
  return 1;
});

EM_JS(int, pageGenericHash,
      (unsigned char* out, int outlen, const unsigned char* message, int inlen,
       const unsigned char* key, int keylen),
      {
        const sodium = globalThis.grendaraSodium;
        if (!sodium) return -1;
        const hash = sodium.crypto_generichash(outlen, HEAPU8.slice(message, message + inlen),
                                               keylen ? HEAPU8.slice(key, key + keylen) : null);
        HEAPU8.set(hash, out);
        return 0;
      });

EM_JS(int, pageChaCha20Xor,
      (unsigned char* c, const unsigned char* m, int mlen, const unsigned char* n,
       const unsigned char* k),
      {
        const sodium = globalThis.grendaraSodium;
        if (!sodium) return -1;
        const out = sodium.crypto_stream_chacha20_xor(
            HEAPU8.slice(m, m + mlen), HEAPU8.slice(n, n + 8), HEAPU8.slice(k, k + 32));
        HEAPU8.set(out, c);
        return 0;
      });
// clang-format on

}  // namespace

extern "C" {

int sodium_init(void) {
  return pageSodiumReady() ? 0 : -1;
}

int crypto_generichash(unsigned char* out, std::size_t outlen, const unsigned char* in,
                       unsigned long long inlen, const unsigned char* key, std::size_t keylen) {
  return pageGenericHash(out, static_cast<int>(outlen), in, static_cast<int>(inlen), key,
                         static_cast<int>(keylen));
}

int crypto_stream_chacha20_xor(unsigned char* c, const unsigned char* m, unsigned long long mlen,
                               const unsigned char* n, const unsigned char* k) {
  return pageChaCha20Xor(c, m, static_cast<int>(mlen), n, k);
}

void sodium_memzero(void* pnt, std::size_t len) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(pnt);
  while (len-- > 0) *bytes++ = 0;
}
}
