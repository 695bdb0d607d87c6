// The preview of the studio's other game, Krovnika Krellot: its logo, its
// hero, a burst of red, its title and a melting picture. Reads no key.
#pragma once

#include "platform/platform.h"

namespace grendara {

// Starts from a cleared screen and leaves one; the caller sets its own mode.
void showPreview(Platform& p);
// The preview's last step: the picture on the screen melts, square after
// square sliding down one pixel.
void meltPicture(Platform& p);

}  // namespace grendara
