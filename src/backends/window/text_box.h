// Lines of text in a framed box over the picture on its way to the display,
// white on the PC's blue as the "Paused" notice is: the keys' overlay and the
// sound's level. Never drawn into the game's framebuffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/window/letterbox.h"
#include "platform/console/psf_font.h"

namespace grendara {

// Where the box stands: in the middle of the picture, or at its top.
enum class BoxPlace { middle, top };

// The box that `lines` in `font` take in a picture of `width` x `height`.
Rect textBox(const std::vector<std::string>& lines, const PsfFont& font, int width, int height,
             BoxPlace place);

// Draws `lines` in their box over `rgb`, a picture of `width` x `height`
// RGB pixels; what falls outside the picture is left out.
void drawTextBox(std::vector<std::uint8_t>& rgb, int width, int height,
                 const std::vector<std::string>& lines, const PsfFont& font, BoxPlace place);

// The keys' overlay: the keys of play and of the window, and how to close it.
std::vector<std::string> keysOverlayLines();

}  // namespace grendara
