// Screenshots: the displayed picture of the framebuffer as an 8-bit RGB PNG,
// the same bytes for the same picture (no time or date chunks); RGBA pictures
// the same way.
#include "platform/console/png_writer.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace grendara {
namespace {

// libpng reports a failure by calling this and expects it never to return;
// the message is kept for the caller's error.
struct ErrorSink {
  std::jmp_buf jump;
  char message[256] = "";
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng error");
  std::longjmp(sink->jump, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Writes everything between setjmp and the return; nothing here may own
// resources a longjmp would skip past, so the caller owns them all.
bool writeRows(FILE* file, png_structp png, png_infop info, ErrorSink& sink,
               const std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
  if (setjmp(sink.jump)) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels.data() + stride * static_cast<std::size_t>(y));
  }
  png_write_end(png, info);
  return true;
}

// Writes pixels of 3 (RGB) or 4 (RGBA) bytes each.
bool writePixels(int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                 const std::string& path, std::string* error) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                           static_cast<std::size_t>(channels)) {
    return fail(error, path + ": there is no picture to write");
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(error, path + ": cannot create the file: " + std::strerror(errno));
  struct stat st {};
  const bool regular = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);

  ErrorSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string why;
  if (!png || !info) {
    why = "out of memory for libpng";
  } else if (!writeRows(file, png, info, sink, pixels, width, height, channels)) {
    why = sink.message;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);

  // Buffered data reaches the disk only now; a full disk shows up here.
  errno = 0;
  if (std::fclose(file) != 0 && why.empty()) {
    why = std::string("write error: ") + std::strerror(errno);
  }
  if (why.empty()) return true;
  // A half-written screenshot is worse than none; a device or pipe is left be.
  if (regular) std::remove(path.c_str());
  return fail(error, path + ": cannot write the PNG: " + why);
}

}  // namespace

bool writePng(const Framebuffer& screen, const std::string& path, std::string* error) {
  if (screen.width() <= 0 || screen.height() <= 0)
    return fail(error, path + ": the screen has no picture to write");
  return writePixels(screen.width(), screen.height(), 3, screen.toRgb(), path, error);
}

bool writeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba,
                  const std::string& path, std::string* error) {
  return writePixels(width, height, 4, rgba, path, error);
}

}  // namespace grendara
