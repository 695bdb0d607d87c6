// The screenshot as PNG bytes without a compressor: the displayed picture in
// 8-bit RGB, its pixel data in stored (uncompressed) deflate blocks. It
// decodes to the same pixels as the desktop's --screenshot.
#pragma once

#include <string>

#include "platform/console/framebuffer.h"

namespace grendara {

std::string storedPng(const Framebuffer& screen);

}  // namespace grendara
