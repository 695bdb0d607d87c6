// Writes the displayed picture of the framebuffer as a PNG file, and any
// picture of RGBA pixels (the game's icon) the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/framebuffer.h"

namespace grendara {

// Writes the picture at the mode's own resolution with the palette and the
// background colour applied; false with `error` set when the file cannot be written.
bool writePng(const Framebuffer& screen, const std::string& path, std::string* error = nullptr);

// Writes `width` x `height` pixels of red, green, blue and alpha bytes, row by
// row, as an 8-bit RGBA PNG; false with `error` set when it cannot.
bool writeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba,
                  const std::string& path, std::string* error = nullptr);

}  // namespace grendara
