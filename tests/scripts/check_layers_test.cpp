// The layer check run over small planted trees: each include that runs the
// wrong way, a backend reaching into another above all, is refused and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/run_output.h"
#include "support/temp_dir.h"

namespace grendara::testing {
namespace {

struct PlantedInclude {
  const char* file;      // the file that includes, under the planted src/
  const char* included;  // what it includes
  bool refused;
};

void PrintTo(const PlantedInclude& c, std::ostream* os) {
  *os << c.file << " including " << c.included;
}

// A lawful tree for every case to plant its one include into.
constexpr const char* kLawfulTree[] = {"platform/platform.h",
                                       "platform/console/framebuffer.h",
                                       "game/game.h",
                                       "core/turn_cycle.cpp",
                                       "backends/window/window_backend.cpp",
                                       "backends/web/web_backend.cpp",
                                       "backends/headless/headless_backend.h",
                                       "main.cpp"};

constexpr PlantedInclude kCases[] = {
    {"backends/window/window_backend.cpp", "platform/console/framebuffer.h", false},
    {"backends/window/window_backend.cpp", "backends/window/presenter.h", false},
    {"main.cpp", "backends/window/window_backend.h", false},
    {"main.cpp", "core/turn_cycle.h", false},
    {"core/turn_cycle.cpp", "game/game.h", false},
    // A backend on another backend, or on the game's floors.
    {"backends/web/web_backend.cpp", "backends/window/key_map.h", true},
    {"backends/window/window_backend.cpp", "backends/headless/headless_backend.h", true},
    {"backends/web/web_backend.cpp", "game/game.h", true},
    // The platform and the game beneath the backends.
    {"platform/console/framebuffer.h", "backends/window/presenter.h", true},
    {"core/turn_cycle.cpp", "backends/headless/headless_backend.h", true},
    // Up a floor, and a folder no floor knows.
    {"game/game.h", "core/turn_cycle.h", true},
    {"backends/window/window_backend.cpp", "tools/dovadez.h", true},
};

class CheckLayersTest : public TempDirTest, public ::testing::WithParamInterface<PlantedInclude> {
 protected:
  void plant(const std::string& file, const std::string& text) {
    const auto path = dir_ / "src" / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::app) << text;
  }
};

TEST_P(CheckLayersTest, RefusesAnIncludeRunningTheWrongWayAndNamesIt) {
  for (const char* file : kLawfulTree) plant(file, "// planted\n");
  const PlantedInclude& c = GetParam();
  plant(c.file, std::string("#include \"") + c.included + "\"\n");

  const Output run =
      runProgram({GRENDARA_SOURCE_DIR "/scripts/check-layers", (dir_ / "src").string()}, dir_);
  EXPECT_EQ(run.status, c.refused ? 1 : 0) << run.err;
  if (c.refused) {
    EXPECT_NE(run.err.find(std::string(c.file) + " includes \"" + c.included + "\""),
              std::string::npos)
        << run.err;
  } else {
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Planted, CheckLayersTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace grendara::testing
