// The files a run reads and writes, checked before any is opened for writing:
// each output one that takes its bytes without waiting, and no two of them
// one file, so that no output writes over an input or over another output.
#pragma once

#include <optional>
#include <string>

#include "core/command_line.h"

namespace grendara {

// Empty when the run's files are sound; else the one line that says which
// file cannot be written and why. The inputs are the key script (standard
// input's own file for "-"), `settingsFile` and `soundfont` when named; the
// outputs are the recording, the trace, the state dump and the screenshot.
std::string whyRunFilesClash(const RunOptions& options, const std::string& settingsFile,
                             const std::optional<std::string>& soundfont);

}  // namespace grendara
