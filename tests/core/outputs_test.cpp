// The files a run reads and writes: no two of them may be one file, an output
// must be a file that can be written without waiting, and the help and the
// version are written as any output is, or the run says it could not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/run_game.h"

namespace grendara {
namespace {

namespace fs = std::filesystem;
using testing::kToPlay;
using testing::slurp;

// The exit status of `game`, or -2 when it is still running after `limit`
// (then it is killed: a game that waits for nobody must not hold the tests).
int exitWithin(pid_t game, std::chrono::seconds limit) {
  // A process id of 0 stands for a game that was not started. It must not reach waitpid, which
  // takes 0 to mean any child of the caller's process group. The -1 matches no exit status a test
  // expects.
  if (game == 0) return -1;
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // With WNOHANG waitpid answers 0 as long as the game runs, so the loop polls about every 10 ms
  // and ends once the game has been collected.
  while (::waitpid(game, &status, WNOHANG) == 0) {
    // After the kill a second waitpid, this time a blocking one, collects the dead child so that
    // no zombie is left behind.
    if (std::chrono::steady_clock::now() > until) {
      ::kill(game, SIGKILL);
      ::waitpid(game, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A game ended by a signal gives 128 plus the signal's number, as in a shell: an abort, signal
  // 6, gives 134 and cannot pass for the 0, 1 or 2 the tests look for.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The -1 here is also what exitWithin gives for a game that never started.
struct Ended {
  int status = -1;
  std::string errors;
};

// The game run headless in `dir` with `args` after its path, standard input
// from `input` when one is named, its settings under `dir`/config.
Ended runIn(const fs::path& dir, const std::vector<std::string>& args,
            const std::string& input = {}) {
  std::vector<std::string> full{GRENDARA_BINARY, "--headless"};
  full.insert(full.end(), args.begin(), args.end());
  const std::string errFile = (dir / "stderr.txt").string();
  // The settings folder lies inside the run's own, so the tester's real settings are neither read
  // nor changed, and a case can put a settings file of its own at config/grendara/settings.
  const pid_t game = testing::spawnProgram(
      full, testing::childEnvironment({"XDG_CONFIG_HOME=" + (dir / "config").string()}),
      "/dev/null", errFile, {}, input);
  Ended ended;
  ended.status = exitWithin(game, std::chrono::seconds(20));
  // Read only once the game has ended or been killed, so the text is complete.
  ended.errors = slurp(errFile);
  return ended;
}

// Counts line ends, not lines: a last line without its newline is not counted, so a count of 1
// also shows that the message was ended properly.
long lines(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

TEST(Outputs, TwoNamesOfOneFileAreRefusedBeforeAnythingIsWritten) {
  const std::string script = kToPlay + "\\i\\i";
  const std::string recording = "\\c{36000}\\s{100}\\f{0}\\\n" + script;
  const std::string settings = "# the player's own\nspeed = 100\n";
  // Since this is no real soundfont, its case also shows that the clash of names is what gets
  // reported, not the file's content.
  const std::string soundfont = "not a soundfont, but the player's";
  // {D} is the run's folder. Each case names, besides, the file that must be
  // left as it was (empty when every file it names is new).
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* kept;
    // Left out by most cases, which then read their keys from a named file.
    bool fromRecording = false;  // standard input from D/rec.keys
  } cases[] = {
      {"the trace over the key script",
       {"--keys", "{D}/keys.txt", "--trace", "{D}/keys.txt"},
       "keys.txt"},
      {"the state dump over the key script through a symbolic link",
       {"--keys", "{D}/keys.txt", "--dump-state", "{D}/link.txt"},
       "keys.txt"},
      {"the screenshot over the key script through a hard link",
       {"--keys", "{D}/hard.txt", "--screenshot", "{D}/keys.txt"},
       "keys.txt"},
      {"the trace over the key script through ..",
       {"--keys", "{D}/keys.txt", "--trace", "{D}/sub/../keys.txt"},
       "keys.txt"},
      {"the recording over the key script through ..",
       {"--keys", "{D}/sub/../keys.txt", "--record", "{D}/keys.txt"},
       "keys.txt"},
      {"the recording and the trace, one new file",
       {"--keys", "{D}/keys.txt", "--record", "{D}/out.keys", "--trace", "{D}/out.keys"},
       ""},
      {"the recording and the state dump, one new file through ..",
       {"--keys", "{D}/keys.txt", "--record", "{D}/out.keys", "--dump-state",
        "{D}/sub/../out.keys"},
       ""},
      {"the recording and the trace, an earlier recording through a link",
       {"--keys", "{D}/keys.txt", "--record", "{D}/rec.keys", "--trace", "{D}/rec-link.keys"},
       "rec.keys"},
      {"the trace and the screenshot, one new file",
       {"--keys", "{D}/keys.txt", "--screenshot", "{D}/out", "--trace", "{D}/out"},
       ""},
      {"the recording over standard input's own file",
       {"--keys", "-", "--record", "{D}/rec.keys"},
       "rec.keys",
       true},
      {"the trace over standard input's own file through a link",
       {"--keys", "-", "--trace", "{D}/rec-link.keys"},
       "rec.keys",
       true},
      {"the state dump over the settings file",
       {"--keys", "{D}/keys.txt", "--dump-state", "{D}/config/grendara/settings"},
       "config/grendara/settings"},
      {"the screenshot over the soundfont",
       {"--keys", "{D}/keys.txt", "--soundfont", "{D}/font.sf2", "--screenshot", "{D}/font.sf2"},
       "font.sf2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::Run run = testing::prepareRun(script);
    const fs::path& d = run.dir;
    // The folder sub has to exist, or a path such as sub/../keys.txt would not resolve at all and
    // the case would test a missing folder instead.
    fs::create_directories(d / "sub");
    fs::create_directories(d / "config" / "grendara");
    // A relative target is looked up from the link's own folder, so this reaches the keys.txt
    // beside it.
    fs::create_symlink("keys.txt", d / "link.txt");
    // A hard link has no target to follow: the two paths stay different however they are resolved,
    // and only the file's identity on the disk shows that they are one.
    fs::create_hard_link(d / "keys.txt", d / "hard.txt");
    // The stream is a temporary, closed at the end of the statement, so the content is on file
    // before the game is started.
    std::ofstream(d / "rec.keys", std::ios::binary) << recording;
    fs::create_symlink(d / "rec.keys", d / "rec-link.keys");
    std::ofstream(d / "config" / "grendara" / "settings", std::ios::binary) << settings;
    std::ofstream(d / "font.sf2", std::ios::binary) << soundfont;
    std::vector<std::string> args;
    for (std::string a : c.args) {
      // Only a leading {D} is replaced, and its three characters are cut off: {D}/out becomes the
      // folder followed by /out. Options and the lone - pass through unchanged.
      if (a.rfind("{D}", 0) == 0) a = d.string() + a.substr(3);
      args.push_back(a);
    }
    const Ended ended = runIn(d, args, c.fromRecording ? (d / "rec.keys").string() : "");
    EXPECT_EQ(ended.status, 2) << ended.errors;
    EXPECT_EQ(lines(ended.errors), 1) << ended.errors;
    EXPECT_NE(ended.errors.find("the same file"), std::string::npos) << ended.errors;
    // All four files are compared in every case, so harm to a file the case does not name is
    // noticed too.
    EXPECT_EQ(slurp(d / "keys.txt"), script);
    EXPECT_EQ(slurp(d / "rec.keys"), recording);
    EXPECT_EQ(slurp(d / "config" / "grendara" / "settings"), settings);
    EXPECT_EQ(slurp(d / "font.sf2"), soundfont);
    // Opening an output would create it even if nothing were written, so its absence shows that
    // the refusal came before the opening.
    EXPECT_FALSE(fs::exists(d / "out.keys")) << "an output was opened";
    EXPECT_FALSE(fs::exists(d / "out")) << "an output was opened";
  }
}

TEST(Outputs, AnOutputThatIsNoFileIsRefusedBeforeThePlayWithoutWaiting) {
  // A pipe that nobody reads would hold the game for ever at its opening.
  for (const char* option : {"--trace", "--dump-state", "--screenshot", "--record"}) {
    const testing::Run run = testing::prepareRun(kToPlay + "\\i\\i");
    const fs::path& d = run.dir;
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
    struct Case {
      const char* what;
      fs::path where;
      const char* says;
    } cases[] = {
        {"a pipe", d / "pipe", "it is a pipe, not a file"},
        {"a folder", d, "it is a folder, not a file"},
        {"in a folder that is not there", d / "none" / "out", "No such file or directory"},
        {"in a file taken for a folder", d / "keys.txt" / "out", "Not a directory"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(option) + " " + c.what);
      // When the option under test is --dump-state it is given twice, and the message expected
      // below names the second path.
      const Ended ended = runIn(d, {"--keys", (d / "keys.txt").string(), "--dump-state",
                                    (d / "state.json").string(), option, c.where.string()});
      // Checked first and with ASSERT, so a game that hung is reported as such and not as a wrong
      // status.
      ASSERT_NE(ended.status, -2) << "the game waited on the output";
      EXPECT_EQ(ended.status, 2) << ended.errors;
      EXPECT_EQ(lines(ended.errors), 1) << ended.errors;
      EXPECT_NE(ended.errors.find("'" + c.where.string() + "'"), std::string::npos) << ended.errors;
      EXPECT_NE(ended.errors.find(c.says), std::string::npos) << ended.errors;
      // A state dump would be left by a game that was played. The --dump-state runs are left out
      // because their dump was sent elsewhere.
      if (std::string(option) != "--dump-state") {
        EXPECT_FALSE(fs::exists(d / "state.json")) << "the game was played";
      }
      // Clears the way for the next case in the same folder; removing a file that is not there is
      // no error.
      fs::remove(d / "state.json");
    }
  }
}

TEST(Outputs, StandardOutputAndTheSystemsSinksStayOutputs) {
  // The trace to a pipe on standard output, read as the game writes it, and
  // the state dump and the screenshot thrown away.
  const testing::Run run = testing::prepareRun(kToPlay + "\\i\\i");
  const fs::path& d = run.dir;
  ASSERT_EQ(::mkfifo((d / "out").c_str(), 0644), 0);
  // The reading end is opened first and without blocking: a plain open would wait for a writer
  // that is not started yet, and the game's standard output can then be opened at once.
  const int reader = ::open((d / "out").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const pid_t game = testing::spawnProgram(
      {GRENDARA_BINARY, "--headless", "--keys", (d / "keys.txt").string(), "--trace", "/dev/stdout",
       "--dump-state", "/dev/null", "--screenshot", "/dev/null"},
      testing::childEnvironment({}), (d / "out").string(), (d / "stderr.txt").string());
  ASSERT_NE(game, 0);
  std::string trace;
  int status = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    char buffer[4096];
    // Nothing read means either that no writer has the pipe open, perhaps not yet, or that it is
    // empty for now. Neither ends the loop; only the game's own end or the time limit does.
    ssize_t got = ::read(reader, buffer, sizeof buffer);
    if (got > 0) trace.append(buffer, static_cast<std::size_t>(got));
    // The pipe is emptied before anything else is looked at, since a full one would block the game
    // in its write.
    if (got > 0) continue;
    int raw = 0;
    if (::waitpid(game, &raw, WNOHANG) == game) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      // The game may have written more between the last read and its end, and those bytes are
      // still in the pipe.
      while ((got = ::read(reader, buffer, sizeof buffer)) > 0)
        trace.append(buffer, static_cast<std::size_t>(got));
      break;
    }
    // On this way out status keeps its -1, so the check after the loop fails.
    if (std::chrono::steady_clock::now() > until) {
      ::kill(game, SIGKILL);
      ::waitpid(game, &raw, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::close(reader);
  EXPECT_EQ(status, 0) << slurp(d / "stderr.txt");
  EXPECT_EQ(slurp(d / "stderr.txt"), "");
  // The script holds two idle turns, and the trace has a line for each turn.
  EXPECT_GE(lines(trace), 2) << trace;
  EXPECT_NE(trace.find("\"turn\":"), std::string::npos) << trace;
}

TEST(Outputs, HelpAndVersionThatCannotBeWrittenAreOneLineAndStatusOne) {
  for (const char* option : {"--help", "--version", "-h"}) {
    SCOPED_TRACE(option);
    const testing::Run run = testing::prepareRun("");
    const std::string errFile = (run.dir / "stderr.txt").string();
    // The device /dev/full opens like any file but fails every write with "no space left", so the
    // error can come as late as the flush of buffered text.
    const int status =
        exitWithin(testing::spawnProgram({GRENDARA_BINARY, option}, testing::childEnvironment({}),
                                         "/dev/full", errFile),
                   std::chrono::seconds(20));
    const std::string errors = slurp(errFile);
    // Status 1 tells a failed write from a refused command line, which ends with 2.
    EXPECT_EQ(status, 1) << errors;
    EXPECT_EQ(lines(errors), 1) << errors;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(errors.rfind("grendara: ", 0), 0u) << errors;
  }
}

}  // namespace
}  // namespace grendara
