// The few libsodium calls the save-file keystream makes, for the page: there
// they are answered by libsodium itself, built for the browser (the npm
// package libsodium-wrappers-sumo) and loaded by the page before the game.
#pragma once

#include <cstddef>

extern "C" {

#define crypto_stream_chacha20_KEYBYTES 32U
#define crypto_stream_chacha20_NONCEBYTES 8U

// 0 once the page's libsodium is ready, -1 when it is not there.
int sodium_init(void);
int crypto_generichash(unsigned char* out, std::size_t outlen, const unsigned char* in,
                       unsigned long long inlen, const unsigned char* key, std::size_t keylen);
int crypto_stream_chacha20_xor(unsigned char* c, const unsigned char* m, unsigned long long mlen,
                               const unsigned char* n, const unsigned char* k);
void sodium_memzero(void* pnt, std::size_t len);
}
