// icon SIZE FILE [KIND]: writes the game's icon, one of our bears drawn by the
// game's own drawing code, as a SIZE x SIZE PNG. The build runs it for the
// sizes the desktop's icon theme installs.
#include <charconv>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: icon SIZE FILE [KIND]\n";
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
  if (!grendara::writeRgbaPng(picture.size, picture.size, picture.rgba, argv[2], &error)) {
    std::cerr << "icon: " << error << '\n';
    return 1;
  }
  return 0;
}
