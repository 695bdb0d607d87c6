// The manual pages: each renders with every warning on and none given, lists
// exactly the options its program's --help does, names its program's version,
// and the game's page names every environment variable the game reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/command_line.h"
#include "platform/input/key_help.h"
#include "platform/input/key_script.h"
#include "platform/settings/setting_switches.h"
#include "platform/settings/settings.h"
#include "support/case_name.h"
#include "support/run_output.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

namespace fs = std::filesystem;
using testing::slurp;

const fs::path kPages = fs::path(GRENDARA_SOURCE_DIR) / "man";
constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct Page {
  const char* file;
  const char* program;
  const char* what;
};

void PrintTo(const Page& p, std::ostream* os) {
  *os << p.what;
}

const Page kGamePage{"grendara.6", GRENDARA_BINARY, "grendara in section 6"};
const Page kCipherPage{"dovadez.1", GRENDARA_DOVADEZ, "dovadez in section 1"};

class ManPageTest : public testing::TempDirTest {
 protected:
  // The page as man shows it on a terminal 80 columns wide, in plain ASCII.
  std::string rendered(const Page& page) {
    const std::string man = testing::onPath("man");
    EXPECT_FALSE(man.empty()) << "man is missing: run scripts/setup";
    const auto o = testing::runProgram({man, "-l", (kPages / page.file).string()}, dir_,
                                       {"MANWIDTH=80", "LC_ALL=C", "MANOPT="});
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  }

  // The lines of one section of the rendered page, up to the next heading.
  static std::vector<std::string> section(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
      const bool heading = !line.empty() && line[0] != ' ';
      if (heading)
        inside = line == name;
      else if (inside)
        lines.push_back(line);
    }
    return lines;
  }

  // The names a section lists as its entries' tags, those that start with
  // `first`: "-h, --help" gives both. Its plain paragraphs start as far in,
  // but with a word of text.
  static std::set<std::string> tags(const std::vector<std::string>& lines, const char* first) {
    std::set<std::string> names;
    for (const std::string& line : lines) {
      if (line.size() < 8 || line.compare(0, 7, "       ") != 0) continue;
      if (std::string_view(first).find(line[7]) == std::string_view::npos) continue;
      std::istringstream words(line.substr(7));
      std::string word;
      while (words >> word) {
        const bool more = word.back() == ',';
        if (more) word.pop_back();
        names.insert(word);
        if (!more) break;
      }
    }
    return names;
  }

  // The options a program's --help lists: the first word of each indented line.
  std::set<std::string> helpOptions(const Page& page) {
    const auto o = testing::runProgram({page.program, "--help"}, dir_);
    EXPECT_EQ(o.status, 0);
    std::set<std::string> options;
    std::istringstream in(o.out);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string word;
      if (line.rfind("  -", 0) == 0 && words >> word) options.insert(word);
    }
    EXPECT_FALSE(options.empty()) << o.out;
    return options;
  }
};

class EachPage : public ManPageTest, public ::testing::WithParamInterface<Page> {};

TEST_P(EachPage, RendersWithEveryWarningOnAndNoneGiven) {
  const fs::path file = kPages / GetParam().file;
  const std::string groff = testing::onPath("groff");
  ASSERT_FALSE(groff.empty()) << "groff is missing: run scripts/setup";
  const auto checked = testing::runProgram({groff, "-man", "-ww", "-z", file.string()}, dir_);
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.err, "") << "groff warns about " << file;

  const std::string man = testing::onPath("man");
  ASSERT_FALSE(man.empty()) << "man is missing: run scripts/setup";
  // "w" is every warning groff has; its "all" leaves out undefined macros.
  const auto shown = testing::runProgram({man, "--warnings=w", "-l", file.string()}, dir_,
                                         {"MANWIDTH=80", "LC_ALL=C.UTF-8", "MANOPT="});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "") << "man warns about " << file;
  for (const char* heading :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SEE ALSO"})
    EXPECT_NE(shown.out.find("\n" + std::string(heading) + "\n"), std::string::npos) << heading;
}

TEST_P(EachPage, ListsEveryOptionOfTheHelpAndNoOtherThanTheProgramKnows) {
  const Page& page = GetParam();
  const std::set<std::string> documented = tags(section(rendered(page), "OPTIONS"), "-");
  const std::set<std::string> help = helpOptions(page);
  for (const std::string& option : help)
    EXPECT_TRUE(documented.count(option)) << option << " is in --help but not in " << page.file;
  for (const std::string& option : documented) {
    if (help.count(option)) continue;
    // Only the game's page may name a spelling its help leaves out, as long
    // as the game takes it.
    bool known = page.program == kGamePage.program;
    if (known) {
      const auto parsed = parseCommandLine({option});
      if (auto* error = std::get_if<CommandLineError>(&parsed))
        known = error->message.rfind("unknown option", 0) != 0;
    }
    EXPECT_TRUE(known) << page.file << " lists " << option << ", which the program does not take";
  }
}

TEST_P(EachPage, NamesTheVersionTheProgramSays) {
  const Page& page = GetParam();
  const auto o = testing::runProgram({page.program, "--version"}, dir_);
  ASSERT_EQ(o.status, 0);
  std::istringstream words(o.out);
  std::string name, version;
  words >> name >> version;
  std::ifstream in(kPages / page.file);
  std::string line;
  while (std::getline(in, line) && line.rfind(".TH ", 0) != 0) {
  }
  EXPECT_NE(line.find("\"Grendara " + version + "\""), std::string::npos)
      << page.file << ": " << line << " (" << name << " says " << version << ")";
}

INSTANTIATE_TEST_SUITE_P(Pages, EachPage, ::testing::Values(kGamePage, kCipherPage),
                         testing::ByWhat{});

// Each yes/no key of the settings file gives the command line two options,
// and the page lists both, so a player reading it can undo the file's line.
TEST_F(ManPageTest, TheGamesPageListsBothOptionsOfEveryYesNoSetting) {
  const std::set<std::string> documented = tags(section(rendered(kGamePage), "OPTIONS"), "-");
  ASSERT_FALSE(settingSwitches().empty());
  for (const SettingSwitch& s : settingSwitches())
    EXPECT_TRUE(documented.count(s.option)) << s.option << " (" << s.key->name << " = "
                                            << (s.yes ? "yes" : "no") << ") is not in OPTIONS";
}

TEST_F(ManPageTest, TheGamesPageNamesEveryEnvironmentVariableTheGameReads) {
  std::set<std::string> read{kCipherKeyVariable};
  const std::regex call(R"re((getenv|envSet)\("([A-Z][A-Z0-9_]*)"\))re");
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(GRENDARA_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file()) continue;
    const std::string text = slurp(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
      read.insert((*m)[2]);
  }
  ASSERT_GT(read.size(), 3u);
  const std::set<std::string> documented =
      tags(section(rendered(kGamePage), "ENVIRONMENT"), kCapitals);
  for (const std::string& variable : read)
    EXPECT_TRUE(documented.count(variable)) << variable << " is read but not in ENVIRONMENT";
}

// An escape's letter from the way a page or the README writes it: "\\" is the
// backslash's own, a lone backslash the line end that goes on below.
char escapeLetter(const std::string& written) {
  if (written == "\\\\") return '\\';
  if (written == "\\") return '\n';
  return written.size() > 1 && written[0] == '\\' ? written[1] : '?';
}

TEST_F(ManPageTest, TheReadmeAndTheGamesPageListTheEscapesTheReaderTakes) {
  const std::set<char> reader(kEscapeLetters.begin(), kEscapeLetters.end());
  std::set<char> page;
  for (const std::string& tag : tags(section(rendered(kGamePage), "KEY SCRIPTS"), "\\"))
    page.insert(escapeLetter(tag));
  EXPECT_EQ(page, reader) << "the escapes of grendara.6's KEY SCRIPTS";

  // The README's table of escapes: the code spans of each row's first cell.
  const std::string readme = slurp(fs::path(GRENDARA_SOURCE_DIR) / "README.md");
  const auto table = readme.find("| Escape | Meaning |");
  ASSERT_NE(table, std::string::npos);
  std::set<char> listed;
  std::istringstream rows(readme.substr(table));
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);  // the rule under the heading
  const std::regex span("`([^`]*)`");
  while (std::getline(rows, row) && row.rfind("| ", 0) == 0) {
    const std::string cell = row.substr(0, row.find(" |", 1));
    for (std::sregex_iterator m(cell.begin(), cell.end(), span), end; m != end; ++m)
      listed.insert(escapeLetter((*m)[1]));
  }
  EXPECT_EQ(listed, reader) << "the escapes of the README's table";
}

// The first key of each of --help's and the overlay's keys ("4" of "4 6 8 2,
// arrows") is the first key of a row of the README's table of keys, and the
// other way round; and the game's page describes each under KEYS.
TEST_F(ManPageTest, TheReadmeAndTheGamesPageListTheKeysTheHelpShows) {
  auto firstKey = [](std::string_view keys) {
    return std::string(keys.substr(0, keys.find_first_of(" ,")));
  };
  std::set<std::string> shown;
  for (const auto list : {playKeys(), windowKeys()})
    for (const KeyHelp& key : list) shown.insert(firstKey(key.keys));

  const std::string readme = slurp(fs::path(GRENDARA_SOURCE_DIR) / "README.md");
  const auto table = readme.find("| Key | Action |");
  ASSERT_NE(table, std::string::npos);
  std::set<std::string> listed;
  std::istringstream rows(readme.substr(table));
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);  // the rule under the heading
  while (std::getline(rows, row) && row.rfind("| ", 0) == 0) {
    std::string cell = row.substr(2, row.find(" |", 1) - 2);
    std::erase(cell, '`');
    listed.insert(firstKey(cell));
  }
  EXPECT_EQ(listed, shown) << "the keys of the README's table";

  const std::set<std::string> page =
      tags(section(rendered(kGamePage), "KEYS"),
           "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~<>");
  for (const std::string& key : shown) EXPECT_TRUE(page.count(key)) << key << " is not under KEYS";
}

}  // namespace
}  // namespace grendara
