// monkey --seed N --turns T [--save-dir DIR]: writes a random key script for
// the headless game to standard output, the same script for the same seed.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "monkey.h"

namespace {

// Arguments are read left to right into one Options, and the script is built whole in memory
// before its first byte is written. A bad argument therefore ends the run with status 2 and no
// partial script on standard output.
constexpr const char* kUsage =
    "usage: monkey --seed N --turns T [--save-dir DIR]\n"
    "Writes a random key script for grendara --headless --keys to standard output:\n"
    "about T turns of play, the same script for the same seed. With --save-dir the\n"
    "script saves and loads games in DIR (which must exist).\n";

// The number must fill the whole text: "12x", " 5" and "+5" are refused, as is a value too large
// for Number, or "-1" for the unsigned seed.
template <class Number>
bool parse(std::string_view text, Number& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

int usageError(const std::string& message) {
  std::cerr << "monkey: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  monkey::Options options;
  bool seedGiven = false, turnsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg != "--seed" && arg != "--turns" && arg != "--save-dir")
      return usageError("unknown option '" + std::string(arg) + "'");
    // The next argument is taken as the value even if it looks like an option.
    if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    if (arg == "--seed") {
      if (!parse(value, options.seed)) return usageError("--seed needs a whole number");
      seedGiven = true;
    } else if (arg == "--turns") {
      if (!parse(value, options.turns) || options.turns < 0)
        return usageError("--turns needs a whole number, 0 or more");
      turnsGiven = true;
    } else {
      options.saveDir = value;
      // "saves//" becomes "saves", since saveName() adds its own slash; a lone "/" stays.
      while (options.saveDir.size() > 1 && options.saveDir.back() == '/')
        options.saveDir.pop_back();
    }
  }
  // Options has defaults for both, so only these flags show what was given.
  if (!seedGiven || !turnsGiven) return usageError("--seed and --turns are needed");
  const std::string script = monkey::keyScript(options);
  std::fwrite(script.data(), 1, script.size(), stdout);
  // Flushing here lets a failed write of buffered output reach the exit status.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
