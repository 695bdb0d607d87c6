// The command line: the input is the arguments, each ended by a NUL byte (the
// last one by the end of the input). Whatever they are, the run is asked for
// only what the options allow, or told plainly what is wrong.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/command_line.h"
#include "fuzz_check.h"

using namespace grendara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  std::string argument;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(std::move(argument));
      argument.clear();
    } else {
      argument.push_back(static_cast<char>(data[i]));
    }
  }
  if (!argument.empty()) arguments.push_back(std::move(argument));

  const CommandLine line = parseCommandLine(arguments);
  if (const auto* error = std::get_if<CommandLineError>(&line)) {
    FUZZ_CHECK(!error->message.empty());
    return 0;
  }
  if (const auto* options = std::get_if<RunOptions>(&line)) {
    FUZZ_CHECK(!options->speed || (*options->speed >= 1 && *options->speed <= 100000));
    if (options->clock)
      FUZZ_CHECK(std::isfinite(*options->clock) && *options->clock >= 0 && *options->clock < 86400);
    for (const auto* file :
         {&options->keysFile, &options->dumpState, &options->screenshot, &options->trace})
      FUZZ_CHECK(!*file || !(*file)->empty());
  }
  return 0;
}
