// Writes the displayed picture of the framebuffer as a PNG file.
#pragma once

#include <string>

#include "platform/framebuffer.h"

namespace grendara {

// Writes the picture at the mode's own resolution with the palette and the
// background colour applied; false with `error` set when the file cannot be written.
bool writePng(const Framebuffer& screen, const std::string& path, std::string* error = nullptr);

}  // namespace grendara
