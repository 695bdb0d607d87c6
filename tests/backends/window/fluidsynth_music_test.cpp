// The window's FluidSynth music device, heard through FluidSynth's "file"
// driver: what it writes there is what a sound card would have played.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_FLUIDSYNTH

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/window/fluidsynth_music.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

constexpr int kSampleRate = 44100;

bool haveSoundfont() {
  struct stat info {};
  return stat(GRENDARA_SOUNDFONT, &info) == 0;
}

class FluidSynthMusicTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    if (!haveSoundfont()) GTEST_SKIP() << "no soundfont at " GRENDARA_SOUNDFONT;
    TempDirTest::SetUp();
  }

  std::unique_ptr<FluidSynthMusic> openToFile(int volume = 100, std::string file = {},
                                              std::string soundfont = GRENDARA_SOUNDFONT) {
    std::string why;
    FluidSynthOptions options{soundfont, {"file"}, file.empty() ? output() : file};
    options.volume = volume;
    options.warn = [this](const std::string& line) {
      std::lock_guard lock(warningsMutex_);
      warnings_ += line + "\n";
    };
    auto music = FluidSynthMusic::open(options, &why);
    EXPECT_TRUE(music) << why;
    return music;
  }
  std::string output() const { return path("music.raw"); }
  // What the music has warned of so far, a line each.
  std::string warnings() {
    std::lock_guard lock(warningsMutex_);
    return warnings_;
  }

  // Every sample written so far to `file`, left and right interleaved.
  std::vector<std::int16_t> samples(const std::string& file = {}) const {
    std::ifstream in(file.empty() ? output() : file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return out;
  }

  // The driver writes at the pace of a sound card: wait until `seconds` of
  // sound are there (or give up after a very generous while).
  std::vector<std::int16_t> firstSeconds(double seconds, const std::string& file = {}) const {
    const auto wanted = static_cast<std::size_t>(seconds * kSampleRate * 2);
    for (int i = 0; i < 3000; ++i) {
      std::vector<std::int16_t> s = samples(file);
      if (s.size() >= wanted) return {s.begin(), s.begin() + static_cast<long>(wanted)};
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return samples(file);
  }

  static int loudest(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }

 private:
  std::mutex warningsMutex_;
  std::string warnings_;
};

TEST_F(FluidSynthMusicTest, ATrackOfTheGamePlaysAudibly) {
  auto music = openToFile();
  ASSERT_TRUE(music);
  EXPECT_EQ(music->driver(), "file");
  music->load(GRENDARA_MUSIC_DIR "/wish.mid");
  music->start();
  const auto sound = firstSeconds(1.5);
  ASSERT_EQ(sound.size(), static_cast<std::size_t>(1.5 * kSampleRate * 2));
  // The guitar opens the track at once; a thirtieth of full scale is well
  // clear of silence and of any dither.
  EXPECT_GT(loudest(sound), 1000);
}

TEST_F(FluidSynthMusicTest, AMissingTrackPlaysNothingAndTheNextTrackStillPlays) {
  auto music = openToFile();
  ASSERT_TRUE(music);
  music->load(path("no-such-track.mid"));
  music->start();
  music->settle();
  // Silence, give or take the last bit of the 16-bit output's dither.
  EXPECT_LE(loudest(samples()), 2);

  music->load(GRENDARA_MUSIC_DIR "/destruct.mid");
  music->start();
  EXPECT_GT(loudest(firstSeconds(1.5)), 1000);
}

TEST_F(FluidSynthMusicTest, TheVolumeTurnsTheMusicDownAudiblyButNotToSilence) {
  auto loud = openToFile(100, path("loud.raw"));
  auto quiet = openToFile(25, path("quiet.raw"));
  ASSERT_TRUE(loud && quiet);
  for (FluidSynthMusic* music : {loud.get(), quiet.get()}) {
    music->load(GRENDARA_MUSIC_DIR "/wish.mid");
    music->start();
  }
  const int full = loudest(firstSeconds(1.5, path("loud.raw")));
  const int quarter = loudest(firstSeconds(1.5, path("quiet.raw")));
  // A quarter of the volume is heard as much quieter: well under a quarter
  // of the amplitude, yet clear of the dither.
  EXPECT_GT(full, 1000);
  EXPECT_LT(quarter, full / 8);
  EXPECT_GT(quarter, 20);
}

TEST_F(FluidSynthMusicTest, ATrackThatCannotBePlayedIsWarnedOfOnceHoweverOftenItComes) {
  auto music = openToFile();
  ASSERT_TRUE(music);
  const std::string missing = path("no-such-track.mid"), noMidi = path("notes.mid");
  std::ofstream(noMidi) << "not a tune";
  for (int round = 0; round < 3; ++round) {
    for (const std::string& track :
         {missing, noMidi, std::string(GRENDARA_MUSIC_DIR "/wish.mid")}) {
      music->load(track);
      music->start();
    }
  }
  music->settle();
  const std::string said = warnings();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("cannot play the track " + missing + " ("), std::string::npos) << said;
  EXPECT_NE(said.find("cannot play the track " + noMidi + " (it is no MIDI file)"),
            std::string::npos)
      << said;
}

TEST_F(FluidSynthMusicTest, ASoundOutputThatNoLongerOpensIsWarnedOfOnce) {
  // The file driver's output in a folder that goes away, as a sound server might.
  std::filesystem::create_directories(path("out"));
  auto music = openToFile(100, path("out/music.raw"));
  ASSERT_TRUE(music);
  music->load(GRENDARA_MUSIC_DIR "/wish.mid");
  music->start();
  music->settle();
  EXPECT_EQ(warnings(), "");
  std::filesystem::remove_all(path("out"));
  for (const char* track : {"/destruct.mid", "/hdlkahol.mid", "/wish.mid"}) {
    music->load(std::string(GRENDARA_MUSIC_DIR) + track);
    music->start();
  }
  music->settle();
  EXPECT_EQ(warnings(), "the music stops: the sound output (file) no longer opens\n");
}

// A file that begins as a soundfont does passes the quick look at open and
// fails only when read in full, on the music's thread: still one line, and
// the tracks after it neither play nor warn.
TEST_F(FluidSynthMusicTest, ASoundfontThatFailsOnlyWhenReadIsWarnedOfOnceAndPlaysNothing) {
  const std::string broken = path("broken.sf2");
  std::ofstream(broken, std::ios::binary)
      << "RIFF" << std::string(4, '\x10') << "sfbk" << std::string(4096, 'x');
  auto music = openToFile(100, {}, broken);
  ASSERT_TRUE(music);
  for (const char* track : {"/wish.mid", "/no-such-track.mid", "/wish.mid"}) {
    music->load(std::string(GRENDARA_MUSIC_DIR) + track);
    music->start();
  }
  music->settle();
  EXPECT_EQ(warnings(), "no music: cannot read the soundfont " + broken + "\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LE(loudest(samples()), 2);
}

// With samples read as the instruments need them, a soundfont of many
// megabytes costs a small part of its size until its instruments play (a
// few megabytes here; read whole, more than its size; the sanitizers' own
// bookkeeping takes tens of megabytes more, still far below half).
TEST(FluidSynthMusicMemory, ALargeSoundfontIsReadOnlyAsItsInstrumentsAreNeeded) {
  const std::string large = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  std::error_code ec;
  const auto size = std::filesystem::file_size(large, ec);
  if (ec) GTEST_SKIP() << "no " << large << " (Debian's fluid-soundfont-gm)";
  auto resident = [] {
    long pages = 0, rss = 0;
    std::ifstream("/proc/self/statm") >> pages >> rss;
    return rss * ::sysconf(_SC_PAGESIZE);
  };
  const long before = resident();
  std::string why;
  auto music = FluidSynthMusic::open({large, {"file"}, "/dev/null"}, &why);
  ASSERT_TRUE(music) << why;
  const long grown = resident() - before;
  EXPECT_LT(grown, static_cast<long>(size / 2))
      << grown / 1024 << " kB for a soundfont of " << size / 1024 << " kB";
}

TEST_F(FluidSynthMusicTest, StoppingClosesTheSoundOutput) {
  auto music = openToFile();
  ASSERT_TRUE(music);
  music->load(GRENDARA_MUSIC_DIR "/hdlkahol.mid");
  music->start();
  ASSERT_FALSE(firstSeconds(0.5).empty());
  music->stop();
  music->settle();
  const std::size_t written = samples().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(samples().size(), written);
}

// The window's pause closes the output, so the track stands still; going on
// opens it again (the file driver starts its file anew) and the track sounds.
TEST_F(FluidSynthMusicTest, APauseHoldsTheSoundOutputAndGoingOnPlaysAgain) {
  auto music = openToFile();
  ASSERT_TRUE(music);
  music->load(GRENDARA_MUSIC_DIR "/hdlkahol.mid");
  music->start();
  ASSERT_FALSE(firstSeconds(0.5).empty());
  music->pause();
  music->settle();
  const std::size_t written = samples().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(samples().size(), written);
  music->resume();
  music->settle();
  std::vector<std::int16_t> after;
  for (int i = 0; i < 300 && (after = samples()).size() == written; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(after.size(), written) << "nothing written after going on";
  EXPECT_GT(loudest(firstSeconds(1.0)), 100);
}

TEST(FluidSynthMusicOpen, SaysWhyWhenThereIsNoSoundfontOrNoSoundOutput) {
  std::string why;
  // A soundfont that is not there, no file at all, or no soundfont inside.
  const std::string broken = ::testing::TempDir() + "/broken.sf2";
  std::ofstream(broken, std::ios::binary) << std::string(4096, 'x');
  struct Case {
    std::string soundfont;
    const char* says;
  } cases[] = {
      {"/nowhere/gm.sf2", "/nowhere/gm.sf2"},
      {"/dev/zero", "it is a device, not a file"},
      {"/tmp", "it is a folder, not a file"},
      {broken, "cannot read the soundfont"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(FluidSynthMusic::open({c.soundfont, {"file"}, "/dev/null"}, &why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  std::remove(broken.c_str());
  if (!haveSoundfont()) return;
  EXPECT_FALSE(FluidSynthMusic::open({GRENDARA_SOUNDFONT, {"no-such-driver"}, {}}, &why));
  EXPECT_NE(why.find("no-such-driver"), std::string::npos) << why;
}

}  // namespace
}  // namespace grendara

#endif
