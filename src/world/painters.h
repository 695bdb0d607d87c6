// The landscape painters: sky and ground, and what stands on them.
#pragma once

#include "platform/platform.h"

namespace grendara {

// Light blue sky over a dark grey ground band, and nothing else.
void paintPlain(Platform& p);

}  // namespace grendara
