// The gzip decoder the page goes without: a packed font is refused with the
// font reader's own "cannot start the gzip decoder".
#include <zlib.h>

extern "C" {

int inflateInit2(z_stream*, int) {
  return Z_STREAM_ERROR;
}

int inflate(z_stream*, int) {
  return Z_STREAM_ERROR;
}

int inflateEnd(z_stream*) {
  return Z_OK;
}
}
