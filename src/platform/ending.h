// Where the cursor goes after an item printed on the console.
#pragma once

namespace grendara {

enum class Ending { newline, stay };

}  // namespace grendara
