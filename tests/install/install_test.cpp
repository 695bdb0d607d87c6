// The game as a packager installs it: `cmake --install` of this very build
// tree puts every file where a Linux desktop and man look for it, and the
// installed game plays from any folder, its install put under any prefix,
// staged for a package or moved, finding its music, its cipher and its fonts.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/deb_package.h"
#include "support/run_game.h"
#include "support/run_output.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

namespace fs = std::filesystem;
using testing::slurp;

const fs::path kSources = GRENDARA_SOURCE_DIR;
const char* const kTracks[] = {"wish.mid", "hdlkahol.mid", "destruct.mid", "downinit.mid"};
const std::string kAppId = GRENDARA_APP_ID;

// Where an install's files lie, under the folder it landed in.
struct Tree {
  fs::path root;
  // The folders under the root, as this build installs them unless told others.
  fs::path binDir = GRENDARA_INSTALL_BIN;
  fs::path gameDataDir = GRENDARA_INSTALL_GAMEDATA;
  fs::path bin(const std::string& name) const { return root / binDir / name; }
  fs::path data(const std::string& name) const { return root / GRENDARA_INSTALL_DATA / name; }
  // The game's own data: its tracks.
  fs::path music() const { return root / gameDataDir / "music"; }
  fs::path man(const std::string& name) const { return root / GRENDARA_INSTALL_MAN / name; }
};

// A string field of the state dump (a flat JSON object).
std::string jsonText(const std::string& json, const std::string& field) {
  const std::string key = "\"" + field + "\":\"";
  const auto at = json.find(key);
  if (at == std::string::npos) return {};
  return json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size());
}

class InstallTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (!fs::exists(fs::path(GRENDARA_BUILD_DIR) / "cmake_install.cmake"))
      GTEST_SKIP() << GRENDARA_BUILD_DIR << " has no install rules";
  }

  // Installs the build tree under `prefix`, staged under `destdir` when one is
  // given, as a package is built; the tree is where the files landed.
  Tree install(const std::string& prefix, const std::string& destdir = "") {
    // DESTDIR is always set, so that one in the tester's environment stays out.
    const auto o =
        testing::runProgram({GRENDARA_CMAKE, "--install", GRENDARA_BUILD_DIR, "--prefix", prefix},
                            dir_, {"DESTDIR=" + destdir});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    return Tree{destdir.empty() ? fs::path(prefix) : fs::path(destdir + prefix)};
  }
};

TEST_F(InstallTest, EveryFileLandsWhereTheDesktopAndManLookForIt) {
  const Tree tree = install(path("prefix"));
  for (const char* program : {"grendara", "dovadez"}) {
    EXPECT_TRUE(fs::is_regular_file(tree.bin(program))) << program;
    EXPECT_EQ(::access(tree.bin(program).c_str(), X_OK), 0) << program << " is not executable";
  }
  // The files installed as they are in the sources.
  std::vector<std::pair<fs::path, fs::path>> copies{
      {tree.data("applications/" + kAppId + ".desktop"),
       kSources / "assets" / (kAppId + ".desktop")},
      {tree.data("metainfo/" + kAppId + ".metainfo.xml"),
       kSources / "assets" / (kAppId + ".metainfo.xml")},
      {tree.man("man6/grendara.6"), kSources / "man/grendara.6"},
      {tree.man("man1/dovadez.1"), kSources / "man/dovadez.1"}};
  for (const char* track : kTracks)
    copies.push_back({tree.music() / track, kSources / "assets/music" / track});
  for (const auto& [installed, source] : copies) {
    ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
    EXPECT_TRUE(slurp(installed) == slurp(source)) << installed << " is not " << source;
  }
  // The icon, drawn by the build, at each size the icon theme's folder names.
  for (int size : {32, 64, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path png = tree.data("icons/hicolor/" + folder + "/apps/grendara.png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()))
        << png << ": " << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(size)) << png;
    EXPECT_EQ(image.height, static_cast<png_uint_32>(size)) << png;
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA) << png << " has no see-through background";
    png_image_free(&image);
  }
}

TEST_F(InstallTest, TheDesktopEntryValidatesAndNamesTheInstalledProgramAndIcon) {
  const std::string validate = testing::onPath("desktop-file-validate");
  ASSERT_FALSE(validate.empty()) << "desktop-file-validate is missing: run scripts/setup";
  const Tree tree = install(path("prefix"));
  const fs::path entry = tree.data("applications/" + kAppId + ".desktop");
  const auto o = testing::runProgram({validate, entry.string()}, dir_);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out + o.err, "") << "desktop-file-validate finds fault with " << entry;
  const std::string text = slurp(entry);
  EXPECT_NE(text.find("\nExec=grendara\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=grendara\n"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(tree.bin("grendara")));
  EXPECT_TRUE(fs::exists(tree.data("icons/hicolor/256x256/apps/grendara.png")));
}

// The text of the first element `tag` (whatever its attributes) in a small XML
// file, or the value of its attribute `attribute` when one is asked for.
std::string xmlText(const std::string& xml, const std::string& tag,
                    const std::string& attribute = "") {
  auto open = xml.find("<" + tag);
  while (open != std::string::npos &&
         std::string(" >/").find(xml[open + 1 + tag.size()]) == std::string::npos)
    open = xml.find("<" + tag, open + 1);
  if (open == std::string::npos) return {};
  const auto end = xml.find('>', open);
  if (!attribute.empty()) {
    const std::string key = " " + attribute + "=\"";
    const auto at = xml.find(key, open);
    if (at == std::string::npos || at > end) return {};
    return xml.substr(at + key.size(), xml.find('"', at + key.size()) - at - key.size());
  }
  return xml.substr(end + 1, xml.find("</" + tag + ">", end) - end - 1);
}

// The software centres' description: valid, and at one with the desktop entry
// it launches, the icon the theme holds and the version the game says it is.
TEST_F(InstallTest, TheMetainfoValidatesAndNamesTheDesktopEntryIconAndVersion) {
  const std::string appstream = testing::onPath("appstreamcli");
  if (appstream.empty()) GTEST_SKIP() << "appstreamcli is missing: scripts/setup --package";
  const Tree tree = install(path("prefix"));
  const fs::path metainfo = tree.data("metainfo/" + kAppId + ".metainfo.xml");
  const auto o = testing::runProgram({appstream, "validate", "--no-net", metainfo.string()}, dir_);
  EXPECT_EQ(o.status, 0) << o.out << o.err;

  const std::string xml = slurp(metainfo);
  EXPECT_EQ(xmlText(xml, "id"), kAppId);
  const std::string desktopId = xmlText(xml, "launchable");
  EXPECT_EQ(desktopId, kAppId + ".desktop");
  EXPECT_TRUE(fs::is_regular_file(tree.data("applications/" + desktopId))) << desktopId;
  const std::string icon = xmlText(xml, "icon");
  EXPECT_NE(slurp(tree.data("applications/" + desktopId)).find("\nIcon=" + icon + "\n"),
            std::string::npos)
      << "the desktop entry names another icon than " << icon;
  for (int size : {32, 64, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_TRUE(
        fs::is_regular_file(tree.data("icons/hicolor/" + folder + "/apps/" + icon + ".png")))
        << icon << " at " << folder;
  }
  const auto version = testing::runProgram({tree.bin("grendara").string(), "--version"}, dir_);
  EXPECT_EQ(version.out, "grendara " + xmlText(xml, "release", "version") + "\n")
      << "the metainfo's release is not the game's version";
}

// How the installed game came to where it is run from.
enum class Placing { ownPrefix, stagedForAPackage, movedAfterInstalling, unpackedDebianPackage };

struct PlayCase {
  Placing placing;
  const char* what;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.what;
}

class InstalledGameTest : public InstallTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(InstalledGameTest, PlaysFromAnotherFolderSavingThroughItsCipherAndLoadingBack) {
  Tree tree;
  switch (GetParam().placing) {
    case Placing::ownPrefix:
      tree = install(path("prefix"));
      break;
    case Placing::stagedForAPackage:
      tree = install("/usr", path("stage"));
      break;
    case Placing::movedAfterInstalling:
      install(path("first"));
      fs::rename(path("first"), path("moved"));
      tree = Tree{path("moved")};
      break;
    case Placing::unpackedDebianPackage: {
      // The package's files as dpkg-deb unpacks them: the game in games/, beside
      // dovadez, its tracks in share/games/grendara, as debian/rules puts them.
      const std::string deb = testing::debPackage();
      if (deb.empty()) GTEST_SKIP() << "no package built: GRENDARA_DEB names none";
      const auto o = testing::unpackDeb(deb, path("unpacked"), dir_);
      ASSERT_EQ(o.status, 0) << o.err;
      tree = Tree{path("unpacked") + "/usr", "games", "share/games/grendara"};
      break;
    }
  }
  ASSERT_TRUE(fs::exists(tree.bin("grendara")));

  // Points from the cheat console, three cells east onto the store and a save
  // there; the points cut to 5; back onto the store and the game loaded again.
  const std::string keys = testing::kToPlay + "~xwwfl pkp tkyb hnawfp\n1234\nf666S\nhunt.sav\n\n" +
                           "~xwwfl pkp tkyb hnawfp\n5\n" + "6L\ny\nhunt.sav\n\n\\i\\i";
  std::ofstream(path("keys.txt"), std::ios::binary) << keys;
  const fs::path elsewhere = path("elsewhere");
  fs::create_directories(elsewhere);
  const std::vector<std::string> environment{"GRENDARA_CIPHER_KEY=13579",
                                             "XDG_CONFIG_HOME=" + path("config"),
                                             "HOME=" + path("home"), "XDG_DATA_HOME="};
  const auto o = testing::runProgram(
      {tree.bin("grendara").string(), "--headless", "--keys", path("keys.txt"), "--clock", "36000",
       "--screenshot", "shot.png", "--dump-state", "state.json"},
      dir_, environment, elsewhere.string());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");

  // What the run leaves lands in the folder it was started from.
  const auto shot = testing::readPicture(elsewhere / "shot.png");
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 200);
  const std::string state = slurp(elsewhere / "state.json");
  // The game loaded back the 1234 points it had saved, over the 5 it had since.
  EXPECT_EQ(testing::jsonNumber(state, "bearPoints"), 1234) << state;
  EXPECT_EQ(testing::jsonNumber(state, "mapX"), 47);
  // Its music is the install's own, not the build tree's.
  const std::string track = jsonText(state, "trackFile");
  EXPECT_EQ(fs::path(track).parent_path(), fs::canonical(tree.music())) << track;
  EXPECT_TRUE(fs::is_regular_file(track)) << track;

  // The save lies scrambled in the home's saves folder (no data home is set),
  // and the installed dovadez gives it back.
  const fs::path save = path("home") + "/.local/share/grendara/saves/hunt.sav";
  ASSERT_TRUE(fs::is_regular_file(save));
  EXPECT_FALSE(fs::exists(elsewhere / "hunt.sav"));
  EXPECT_EQ(slurp(save).find("1234"), std::string::npos) << "the save is not scrambled";
  fs::copy_file(save, path("plain.txt"));
  ASSERT_EQ(
      testing::runProgram({tree.bin("dovadez").string(), "13579", path("plain.txt")}, dir_).status,
      0);
  EXPECT_NE(slurp(path("plain.txt")).find(" 1234 "), std::string::npos) << slurp(path("plain.txt"));
}

TEST_F(InstallTest, AnInstallWithoutItsTracksSaysSoInOneLineAndPlaysWithoutThem) {
  const Tree tree = install(path("prefix"));
  fs::remove_all(tree.music());
  std::ofstream(path("keys.txt"), std::ios::binary) << testing::kToPlay << "\\i";
  const auto o =
      testing::runProgram({tree.bin("grendara").string(), "--headless", "--keys", path("keys.txt"),
                           "--clock", "36000", "--dump-state", path("state.json")},
                          dir_, {"XDG_CONFIG_HOME=" + path("config"), "HOME=" + path("home")});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string lookedIn = fs::weakly_canonical(tree.music()).string();
  EXPECT_EQ(o.err, "grendara: no music: the tracks' folder '" + lookedIn + "' is not there\n");
  // The build tree's tracks, there all the while, are not played in their place.
  const std::string track = jsonText(slurp(path("state.json")), "trackFile");
  EXPECT_EQ(fs::path(track).parent_path(), lookedIn) << track;
}

INSTANTIATE_TEST_SUITE_P(
    Placings, InstalledGameTest,
    ::testing::Values(PlayCase{Placing::ownPrefix, "installed under a prefix of its own"},
                      PlayCase{Placing::stagedForAPackage, "staged under DESTDIR for /usr"},
                      PlayCase{Placing::movedAfterInstalling, "moved after it was installed"},
                      PlayCase{Placing::unpackedDebianPackage, "unpacked from the Debian package"}),
    testing::ByWhat{});

}  // namespace
}  // namespace grendara
