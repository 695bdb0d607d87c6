// icon SIZE FILE [KIND]: writes the game's icon, one of our bears drawn by the
// game's own drawing code, as a SIZE x SIZE PNG. The build runs it for the
// sizes the desktop's icon theme installs.
// icon --table SIZE FILE: writes the icon's pixels as the C++ table the
// window shows as its icon.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "bear_icon.h"
#include "platform/console/png_writer.h"

namespace {

int number(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

// The window backend's table of the icon's pixels, as a C++ source.
bool writeTable(const grendara::icon::Picture& picture, const char* path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "// Drawn by tools/icon when the game was built: the window's icon.\n"
      << "#include \"backends/window/window_icon.h\"\n\n"
      << "namespace grendara {\n\n"
      << "const int kWindowIconSize = " << picture.size << ";\n"
      << "const unsigned char kWindowIconRgba[] = {";
  for (std::size_t i = 0; i < picture.rgba.size(); ++i)
    out << (i % 16 == 0 ? "\n   " : "") << ' ' << int{picture.rgba[i]} << ',';
  out << "\n};\n\n}  // namespace grendara\n";
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const bool table = argc > 1 && std::string(argv[1]) == "--table";
  if (table) {
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: icon SIZE FILE [KIND], or icon --table SIZE FILE\n";
    return 2;
  }
  const int size = number(argv[1]);
  const int kind = argc == 4 ? number(argv[3]) : grendara::icon::kIconKind;
  if (size < 8 || size > 1024) {
    std::cerr << "icon: SIZE must be a whole number of pixels from 8 to 1024, not '" << argv[1]
              << "'\n";
    return 2;
  }
  std::string error;
  const auto picture = grendara::icon::drawBearIcon(kind, size, &error);
  if (picture.rgba.empty()) {
    std::cerr << "icon: " << error << '\n';
    return 1;
  }
  if (table) {
    if (writeTable(picture, argv[2])) return 0;
    std::cerr << "icon: cannot write '" << argv[2] << "'\n";
    return 1;
  }
  if (!grendara::writeRgbaPng(picture.size, picture.size, picture.rgba, argv[2], &error)) {
    std::cerr << "icon: " << error << '\n';
    return 1;
  }
  return 0;
}
