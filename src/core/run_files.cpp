// Checking the run's files one against another, inputs first.
#include "core/run_files.h"

#include <vector>

#include "platform/files/regular_file.h"

namespace grendara {
namespace {

// Gathers the identities of the inputs, then takes the outputs in turn: each must be writable and
// differ from every file gathered so far, and then joins them. Two inputs may be one file, since
// only outputs are compared. The first refusal ends the check.
struct RunFile {
  std::string name;  // as a message names it: "the trace '/tmp/t'"
  FileIdentity identity;
};

std::string named(const std::string& what, const std::string& path) {
  return what + " '" + path + "'";
}

}  // namespace

std::string whyRunFilesClash(const RunOptions& options, const std::string& settingsFile,
                             const std::optional<std::string>& soundfont) {
  std::vector<RunFile> files;
  if (options.keysFile) {
    // "-" is no path to look up, so the file behind standard input is identified instead.
    if (*options.keysFile == "-")
      files.push_back({"the key script on standard input", identifyStandardInput()});
    else
      files.push_back(
          {named("the key script", *options.keysFile), identifyFile(*options.keysFile)});
  }
  if (!settingsFile.empty())
    files.push_back({named("the settings file", settingsFile), identifyFile(settingsFile)});
  if (soundfont) files.push_back({named("the soundfont", *soundfont), identifyFile(*soundfont)});
  // In the order they are opened: the recording first, the screenshot last.
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"the recording", &options.record},
      {"the trace", &options.trace},
      {"the state dump", &options.dumpState},
      {"the screenshot", &options.screenshot},
  };
  for (const auto& [what, path] : outputs) {
    if (!*path) continue;
    const std::string name = named(what, **path);
    if (const std::string why = whyNotWritable(**path); !why.empty())
      return "cannot write " + name + " (" + why + ")";
    const FileIdentity identity = identifyFile(**path);
    // Identities are compared, not path texts. With "a" as both recording and trace, the recording
    // passes and the trace is refused as the same file as the recording 'a'.
    for (const RunFile& earlier : files)
      if (sameFile(identity, earlier.identity))
        return "cannot write " + name + " (it is the same file as " + earlier.name + ")";
    // Kept so that later outputs are tested against this one.
    files.push_back({name, identity});
  }
  return {};
}

}  // namespace grendara
