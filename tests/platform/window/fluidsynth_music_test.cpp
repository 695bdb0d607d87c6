// The window's FluidSynth music device, heard through FluidSynth's "file"
// driver: what it writes there is what a sound card would have played.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_FLUIDSYNTH

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/window/fluidsynth_music.h"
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

  std::unique_ptr<FluidSynthMusic> openToFile() {
    std::string why;
    auto music = FluidSynthMusic::open({GRENDARA_SOUNDFONT, {"file"}, output()}, &why);
    EXPECT_TRUE(music) << why;
    return music;
  }
  std::string output() const { return path("music.raw"); }

  // Every sample written so far, left and right interleaved.
  std::vector<std::int16_t> samples() const {
    std::ifstream in(output(), std::ios::binary);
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
  std::vector<std::int16_t> firstSeconds(double seconds) const {
    const auto wanted = static_cast<std::size_t>(seconds * kSampleRate * 2);
    for (int i = 0; i < 3000; ++i) {
      std::vector<std::int16_t> s = samples();
      if (s.size() >= wanted) return {s.begin(), s.begin() + static_cast<long>(wanted)};
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return samples();
  }

  static int loudest(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }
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
