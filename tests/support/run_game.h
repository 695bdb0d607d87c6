// Runs the grendara program headless as a player's script would, and reads
// back what the run leaves: exit status, error text, state dump, screenshot.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace grendara::testing {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<std::uint8_t, 3> at(int x, int y) const {
    const auto* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline Picture readPicture(const std::filesystem::path& path) {
  Picture pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  image.format = PNG_FORMAT_RGB;
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  pic.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) pic = Picture{};
  return pic;
}

// What a player types before play: Enter at the title, then "1" and Enter at
// the start menu.
inline const std::string kToPlay = "\n1\n";

// A key script of `keys` pressed `n` times over.
inline std::string repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// A number field of the state dump (a flat JSON object).
inline double jsonNumber(const std::string& json, const std::string& field) {
  const auto at = json.find("\"" + field + "\":");
  if (at == std::string::npos) return -99999;
  return std::stod(json.substr(at + field.size() + 3));
}

struct Run {
  int status = -1;
  std::string errors;
  std::filesystem::path dir;
  std::filesystem::path state() const { return dir / "state.json"; }
  std::filesystem::path shot() const { return dir / "shot.png"; }
  std::filesystem::path trace() const { return dir / "trace.jsonl"; }
};

// The home the tests' children are given, one for each test program run: a
// game started by a test reads its settings there and writes its first
// settings file there, never in the tester's own home.
inline const std::string& testHome() {
  // Made at the first child and removed with everything in it when the tests end.
  static const struct Home {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("grendara-home-" + std::to_string(::getpid())))
            .string();
    Home() { std::filesystem::create_directories(dir); }
    ~Home() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } home;
  return home.dir;
}

// The test's own environment for a child, with `environment` entries
// (NAME=VALUE) in place of the test's own; `display`, when given, replaces
// the display ("" for none at all). Unless `environment` names them, HOME,
// XDG_CONFIG_HOME and XDG_DATA_HOME are the tests' home (testHome).
inline std::vector<std::string> childEnvironment(const std::vector<std::string>& environment,
                                                 const char* display = nullptr) {
  std::vector<std::string> env;
  auto given = [&](const std::string& v) {
    for (const std::string& e : environment)
      if (v.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
    return false;
  };
  std::vector<std::string> own = environment;
  if (!given("HOME=")) own.push_back("HOME=" + testHome());
  if (!given("XDG_CONFIG_HOME=")) own.push_back("XDG_CONFIG_HOME=" + testHome() + "/.config");
  // Saves typed without a folder land in the tests' home too, never the tester's.
  if (!given("XDG_DATA_HOME=")) own.push_back("XDG_DATA_HOME=" + testHome() + "/.local/share");
  // Without XAUTHORITY, X clients find the display's cookie in the home: the
  // tester's own desktop stays reachable from the tests' home.
  const char* home = std::getenv("HOME");
  if (!std::getenv("XAUTHORITY") && !given("XAUTHORITY=") && home && *home)
    own.push_back(std::string("XAUTHORITY=") + home + "/.Xauthority");
  auto replaced = [&](const std::string& v) {
    for (const std::string& e : own)
      if (v.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (display && (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)) continue;
    if (!replaced(v)) env.push_back(v);
  }
  env.insert(env.end(), own.begin(), own.end());
  if (display && *display) env.push_back(std::string("DISPLAY=") + display);
  return env;
}

// Starts `args` (a full path first) with standard output and standard error
// written to the files named, in `workingDirectory` when one is given, and
// standard input read from `inFile` when one is given; 0 when it could not be
// started. With `ownProcessGroup` it leads a process group of its own, as a
// shell starts a job: a signal to the group reaches it and what it runs.
inline pid_t spawnProgram(std::vector<std::string> args, std::vector<std::string> env,
                          const std::string& outFile, const std::string& errFile,
                          const std::string& workingDirectory = {}, const std::string& inFile = {},
                          bool ownProcessGroup = false) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!inFile.empty()) posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
  if (!workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownProcessGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status of a child (128 + the signal when one ended it), -1 when none was started.
inline int waitForExit(pid_t pid) {
  if (pid == 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A fresh folder for one run of the game, holding its key script.
inline Run prepareRun(const std::string& keys) {
  static int counter = 0;
  Run run;
  run.dir = std::filesystem::temp_directory_path() /
            ("grendara-run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::filesystem::remove_all(run.dir);
  std::filesystem::create_directories(run.dir);
  std::ofstream(run.dir / "keys.txt", std::ios::binary) << keys;
  return run;
}

// What every scripted run leaves behind: the state dump, the screenshot, the trace.
inline std::vector<std::string> outputArguments(const Run& run) {
  return {"--clock",      "36000",               //
          "--dump-state", run.state().string(),  //
          "--screenshot", run.shot().string(),   //
          "--trace",      run.trace().string()};
}

// With GRENDARA_KEEP_RUNS naming a folder, every scripted run leaves a copy of
// its state dump, screenshot and trace there, named after its test and its
// place in that test: two trees' test runs can then be compared file by
// file, to show that a change of shape changed no game.
inline void keepRun(const Run& run) {
  const char* keep = std::getenv("GRENDARA_KEEP_RUNS");
  if (!keep || !*keep) return;
  static std::string lastTest;
  static int index = 0;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name =
      test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("none");
  index = name == lastTest ? index + 1 : 1;
  lastTest = name;
  std::string stem = name + "-" + std::to_string(index);
  std::replace(stem.begin(), stem.end(), '/', '_');  // parameterized tests' names
  std::error_code ec;
  std::filesystem::create_directories(keep, ec);
  for (const auto& file : {run.state(), run.shot(), run.trace()})
    if (std::filesystem::exists(file))
      std::filesystem::copy_file(
          file, std::filesystem::path(keep) / (stem + "-" + file.filename().string()),
          std::filesystem::copy_options::overwrite_existing, ec);
}

// Runs the game with `keys` as its key script and the given extra arguments;
// unless told otherwise, headless at 10 a.m. with a dump and a screenshot.
// `environment` entries (NAME=VALUE) replace the test's own for the game.
inline Run runGame(const std::string& keys, std::vector<std::string> extra = {},
                   bool standardOutputs = true, const char* display = nullptr,
                   const std::vector<std::string>& environment = {},
                   const std::string& workingDirectory = {}) {
  Run run = prepareRun(keys);
  std::vector<std::string> args{GRENDARA_BINARY};
  if (standardOutputs) {
    args.insert(args.end(), {"--headless", "--keys", (run.dir / "keys.txt").string()});
    const auto outputs = outputArguments(run);
    args.insert(args.end(), outputs.begin(), outputs.end());
  }
  args.insert(args.end(), extra.begin(), extra.end());
  const std::string errFile = (run.dir / "stderr.txt").string();
  run.status = waitForExit(spawnProgram(args, childEnvironment(environment, display), "/dev/null",
                                        errFile, workingDirectory));
  run.errors = slurp(errFile);
  keepRun(run);
  return run;
}

}  // namespace grendara::testing
