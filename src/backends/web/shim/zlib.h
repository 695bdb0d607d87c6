// The page has no gzip decoder: its console fonts are unpacked when the page
// is built. These are the names the font reader uses, answered by a decoder
// that always declines (no_gzip.cpp).
#pragma once

extern "C" {

typedef unsigned char Bytef;
typedef unsigned int uInt;

struct z_stream {
  Bytef* next_in = nullptr;
  uInt avail_in = 0;
  Bytef* next_out = nullptr;
  uInt avail_out = 0;
  const char* msg = nullptr;
};

#define Z_OK 0
#define Z_STREAM_END 1
#define Z_STREAM_ERROR (-2)
#define Z_BUF_ERROR (-5)
#define Z_NO_FLUSH 0

int inflateInit2(z_stream* stream, int windowBits);
int inflate(z_stream* stream, int flush);
int inflateEnd(z_stream* stream);
}
