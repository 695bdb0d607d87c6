// A longer game, played once in the window and recorded there (the title, a
// walk through the plain, the east forest and the woods, shots and two kills,
// a medikit bought at the gun store, a save), replayed headless: it must end
// in the state, the picture and the turns it was played to. Any change to
// how the game plays shows here as a failed replay.
//
// After a deliberate change, the replay's files in the folder the failure
// names replace tests/recordings/long_game.json (with the tracks' folder
// written as MUSIC) and long_game.png, and the digest it prints
// long_game.trace.fnv1a64.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "support/replay.h"

namespace grendara {
namespace {

using testing::slurp;

const std::filesystem::path kRecordings = GRENDARA_RECORDINGS;

// FNV-1a, 64 bits, as sixteen hex digits and a line end.
std::string digest(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3u;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(h));
  return text;
}

// The tracks' folder is wherever the tree was checked out: the state and the
// trace name it as MUSIC, so the recording holds in any clone.
std::string withoutMusicFolder(std::string text) {
  const std::string folder = GRENDARA_MUSIC_DIR;
  for (std::size_t at = 0; (at = text.find(folder, at)) != std::string::npos;) {
    text.replace(at, folder.size(), "MUSIC");
    at += 5;
  }
  return text;
}

TEST(RecordedGame, TheLongGamePlayedInTheWindowReplaysAsItWasPlayed) {
  const testing::Run prepared = testing::prepareRun("");
  // The game saves into the data home it is given, with the key nobody has set.
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(prepared.dir);
  const testing::Run run = testing::runProgram(
      prepared,
      {GRENDARA_BINARY, "--headless", "--keys", (kRecordings / "long_game.keys").string(),
       "--dump-state", prepared.state().string(), "--screenshot", prepared.shot().string(),
       "--trace", prepared.trace().string()},
      {"XDG_CONFIG_HOME=" + prepared.dir.string(), "XDG_DATA_HOME=" + prepared.dir.string(),
       "GRENDARA_CIPHER_KEY="});
  std::filesystem::current_path(home);
  ASSERT_EQ(run.status, 0) << run.errors;

  EXPECT_EQ(withoutMusicFolder(slurp(run.state())), slurp(kRecordings / "long_game.json"));
  const auto played = testing::readPicture(kRecordings / "long_game.png");
  const auto replayed = testing::readPicture(run.shot());
  ASSERT_EQ(played.width, 640);
  EXPECT_TRUE(played.width == replayed.width && played.height == replayed.height &&
              played.rgb == replayed.rgb)
      << "the last picture differs";
  const std::string trace = withoutMusicFolder(slurp(run.trace()));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 467);  // turns played
  EXPECT_EQ(digest(trace), slurp(kRecordings / "long_game.trace.fnv1a64"));
  EXPECT_TRUE(std::filesystem::is_regular_file(run.dir / "grendara/saves/long.sav"))
      << "the save was not made";
  if (HasFailure())
    ADD_FAILURE() << "the replay's files are in " << run.dir << "; its trace's digest is "
                  << digest(trace);
}

}  // namespace
}  // namespace grendara
