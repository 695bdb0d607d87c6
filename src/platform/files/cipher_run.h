// Runs the save-file cipher over one file in place: the dovadez program on the
// desktop, the same keystream built into the page in the browser.
#pragma once

#include <string>

#include "platform/settings/settings.h"

namespace grendara {

// Scrambles (or unscrambles) `file` with `cipher`; empty when it did its work, else why not.
std::string runCipher(const SaveCipher& cipher, const std::string& file);

}  // namespace grendara
