// The composer of the game's music: it writes the same four files on every
// run, the committed tracks are those files, and each is a sound Standard
// MIDI File that plays as long as the game lets it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "music/soundtrack.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

// Runs the composer program as a child process and checks the files it writes, first as raw bytes
// and then as parsed MIDI. runComposer starts the program and hands back its exit status;
// MidiReader turns one file's bytes into a MidiSummary or throws; secondsAt turns a tick of that
// summary into seconds. The reader is checked on a small hand-built file of its own, because the
// track checks rest on it. The ComposerTest cases each write into a fresh temporary directory and
// walk kTracks for the file names.
extern char** environ;

namespace grendara {
namespace {

using testing::slurp;

// Returns the exit code, 128 plus the signal number when a signal ended the program (SIGKILL, 9,
// gives 137), or -1 when it could not be started.
int runComposer(const std::vector<std::string>& arguments) {
  std::vector<std::string> args{GRENDARA_COMPOSER};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv holds pointers into the strings of `args`, so `args` must not grow or change from here
  // until the child has been started. The null entry marks the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    waitpid(pid, &status, 0);
    status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

// What the test reads back out of a Standard MIDI File.
struct MidiSummary {
  int format = -1;
  int division = 0;
  int tracks = 0;
  std::map<long, long> tempos;  // tick, microseconds a quarter
  long endTick = 0;             // of the longest track
  std::set<int> noteChannels;
  std::set<int> programs;  // on the melodic channels
  // Note-ons less note-offs, added up over every channel, key and track; 0 when they balance.
  int notesLeftSounding = 0;
};

// A strict reader: any byte out of place throws.
class MidiReader {
 public:
  explicit MidiReader(std::string bytes) : b_(std::move(bytes)) {}

  // Good for one call only: at_ moves forward through the bytes and is not set back. The header
  // comes first, then as many tracks as it announces, and nothing may follow the last one.
  MidiSummary read() {
    MidiSummary m;
    expect("MThd");
    if (word(4) != 6) throw std::runtime_error("header length");
    m.format = static_cast<int>(word(2));
    const long tracks = word(2);
    m.division = static_cast<int>(word(2));
    // With the top bit set the division counts SMPTE frames instead of ticks a quarter, which
    // secondsAt cannot convert; zero would make it divide by zero.
    if (m.division <= 0 || m.division >= 0x8000) throw std::runtime_error("division");
    for (long t = 0; t < tracks; ++t) readTrack(m);
    if (at_ != b_.size()) throw std::runtime_error("bytes after the last track");
    return m;
  }

 private:
  std::uint8_t next() {
    // While a track is read, limit_ is the end of its chunk, so an event that reaches past the end
    // throws even if more bytes follow in the file.
    if (at_ >= limit_) throw std::runtime_error("runs past its chunk");
    return static_cast<std::uint8_t>(b_[at_++]);
  }
  // A number of n bytes, highest byte first: 01 E0 gives 1 * 256 + 224 = 480.
  long word(int n) {
    long v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | next();
    return v;
  }
  // Seven bits a byte, highest first, where a set top bit means that another byte follows. 83 60
  // gives 3 * 128 + 96 = 480. The format allows four bytes at most.
  long variable() {
    long v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t c = next();
      v = v << 7 | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    throw std::runtime_error("variable-length number too long");
  }
  void expect(const char* tag) {
    for (int i = 0; i < 4; ++i)
      if (next() != static_cast<std::uint8_t>(tag[i])) throw std::runtime_error(tag);
  }

  void readTrack(MidiSummary& m) {
    expect("MTrk");
    const long length = word(4);
    // limit_ is narrowed to this chunk for next() and put back at the end, so that the following
    // track's tag and length can be read.
    const std::size_t outer = limit_;
    limit_ = at_ + static_cast<std::size_t>(length);
    if (limit_ > b_.size()) throw std::runtime_error("track longer than the file");
    long tick = 0;
    int status = 0;
    bool ended = false;
    // Counts by channel and key, so a key struck twice needs two releases to come back to 0.
    std::map<std::pair<int, int>, int> sounding;
    while (at_ < limit_) {
      if (ended) throw std::runtime_error("events after the end of track");
      tick += variable();
      int first = next();
      if (first == 0xFF) {
        const int type = next();
        const long size = variable();
        if (type == 0x51) {
          if (size != 3) throw std::runtime_error("tempo size");
          // Tempos from all tracks land in one map by absolute tick; a later one read for the same
          // tick replaces the earlier.
          m.tempos[tick] = word(3);
        } else {
          // Skipped through next() rather than by moving at_, so that a false size still runs into
          // the chunk limit.
          for (long i = 0; i < size; ++i) next();
        }
        ended = type == 0x2F;
        continue;
      }
      if (first == 0xF0 || first == 0xF7) {
        for (long i = variable(); i > 0; --i) next();
        continue;
      }
      // A byte with the top bit set is a new status, and the data starts after it. Otherwise the
      // byte is already the first data byte and the previous status holds on (running status).
      if (first & 0x80) {
        status = first;
        first = next();
      } else if (!status) {
        throw std::runtime_error("running status with no status");
      }
      const int kind = status & 0xF0, channel = status & 0x0F;
      // Program change and channel pressure carry one data byte, the other channel messages two.
      const int second = kind == 0xC0 || kind == 0xD0 ? 0 : next();
      if (first > 127 || second > 127) throw std::runtime_error("data byte over 127");
      // Channels count from 0 here, so 9 is the percussion channel 10, where a program picks a
      // drum kit and not an instrument.
      if (kind == 0xC0 && channel != 9) m.programs.insert(first);
      // A note-on with velocity 0 is a note-off by the standard, so it falls through to the branch
      // that counts down.
      if (kind == 0x90 && second > 0) {
        m.noteChannels.insert(channel + 1);
        ++sounding[{channel, first}];
      } else if (kind == 0x80 || kind == 0x90) {
        --sounding[{channel, first}];
      }
    }
    if (!ended) throw std::runtime_error("no end of track");
    for (const auto& [key, count] : sounding) m.notesLeftSounding += count;
    m.endTick = std::max(m.endTick, tick);
    ++m.tracks;
    limit_ = outer;
  }

  std::string b_;
  std::size_t at_ = 0;
  std::size_t limit_ = std::string::npos;
};

// Seconds from the start to `tick`, through the tempo map (120 a minute
// until the first tempo).
double secondsAt(const MidiSummary& m, long tick) {
  double seconds = 0;
  long from = 0, micros = 500000;
  for (const auto& [at, tempo] : m.tempos) {
    // The map is sorted by tick, so the first tempo at or after `tick` ends the walk; it has no
    // effect on the time before it.
    if (at >= tick) break;
    seconds += static_cast<double>(at - from) * micros / m.division / 1e6;
    from = at;
    micros = tempo;
  }
  return seconds + static_cast<double>(tick - from) * micros / m.division / 1e6;
}

// At 480 ticks a quarter, the first quarter at 500000 microseconds takes 0.5 s and the second at
// 1000000 takes 1 s, so tick 960 lies at 1.5 s.
TEST(MidiReaderCheck, ReadsTheTempoMapItIsGiven) {
  // One track: 120 a minute for a quarter, then 60 a minute for a quarter.
  const std::string track = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) +
                            std::string("\x83\x60\xFF\x51\x03\x0F\x42\x40", 8) +
                            std::string("\x83\x60\xFF\x2F\x00", 5);
  // The explicit lengths keep the zero bytes, at which a plain literal would end. The track's 20
  // bytes fit in the last byte of its four-byte length.
  const std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk" +
                           std::string("\0\0\0", 3) + static_cast<char>(track.size()) + track;
  const MidiSummary m = MidiReader(file).read();
  EXPECT_EQ(m.endTick, 960);
  EXPECT_DOUBLE_EQ(secondsAt(m, m.endTick), 1.5);
  // With its last byte cut off, the file has 19 bytes left for a track that claims 20.
  EXPECT_THROW(MidiReader(file.substr(0, file.size() - 1)).read(), std::runtime_error);
}

class ComposerTest : public testing::TempDirTest {};

TEST_F(ComposerTest, WritesTheSameBytesOnEveryRun) {
  const auto first = dir_ / "first", second = dir_ / "second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  ASSERT_EQ(runComposer({"--out", first.string()}), 0);
  ASSERT_EQ(runComposer({"--out", second.string()}), 0);
  for (const Track& track : kTracks) {
    const std::string name(track.file);
    const std::string bytes = slurp(first / name);
    // Two empty results would compare equal below and prove nothing.
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(bytes == slurp(second / name)) << name << " differs between runs";
  }
}

TEST_F(ComposerTest, TheGamesTracksAreWhatTheComposerWritesNow) {
  ASSERT_EQ(runComposer({"--out", dir_.string()}), 0);
  for (const Track& track : kTracks) {
    const std::string name(track.file);
    EXPECT_TRUE(slurp(dir_ / name) == slurp(std::string(GRENDARA_MUSIC_DIR "/") + name))
        << name << " in " << GRENDARA_MUSIC_DIR
        << " is not what the composer writes: run the composer (build target \"music\")";
  }
}

TEST_F(ComposerTest, EachTrackIsAMidiFileThatPlaysForItsLength) {
  ASSERT_EQ(runComposer({"--out", dir_.string()}), 0);
  for (const Track& track : kTracks) {
    const std::string name(track.file);
    SCOPED_TRACE(name);
    MidiSummary m;
    ASSERT_NO_THROW(m = MidiReader(slurp(dir_ / name)).read());
    EXPECT_TRUE(m.format == 0 || m.format == 1);
    EXPECT_GE(m.tracks, 2);
    EXPECT_FALSE(m.tempos.empty());
    // The end of the longest track may be up to a second away from the length that the game's
    // table gives.
    EXPECT_NEAR(secondsAt(m, m.endTick), track.length, 1.0);
    EXPECT_EQ(m.noteChannels.count(10), 1u) << "no percussion";
    EXPECT_GE(m.noteChannels.size(), 4u);
    EXPECT_GE(m.programs.size(), 3u);
    EXPECT_EQ(m.notesLeftSounding, 0);
  }
}

// Status 2 stands for bad use, 1 for a directory that is not there. The empty directory at the end
// also shows that the composer did not create the missing one.
TEST_F(ComposerTest, ABadCommandLineOrOutputDirectoryWritesNothing) {
  EXPECT_EQ(runComposer({}), 2);
  EXPECT_EQ(runComposer({"--out", (dir_ / "missing").string()}), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace grendara
