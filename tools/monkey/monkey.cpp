// The monkey's moves: free play, the walk to the gun store and what is done in
// and around it. The monkey writes blind, from what it believes of the game:
// a bear that kills, a key swallowed by the gun's cooldown or a landmark met on
// the way proves the belief wrong, and the script simply plays on. The walks
// are laid so that a wrong belief costs little and the next walk to the store
// starts from scratch.
#include "monkey.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "tables.h"

namespace monkey {
namespace {

// splitmix64: small, and the same numbers on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  long below(long n) { return static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
  long between(long low, long high) { return low + below(high - low + 1); }
  long between(const long (&range)[2]) { return between(range[0], range[1]); }
  bool oneIn(long n) { return below(n) == 0; }

  // As likely tens as thousands: a power of two first, then a number of its size.
  long spread(const long (&range)[2]) {
    const int bits = static_cast<int>(between(bitLength(range[0]), bitLength(range[1])));
    const long low = std::max(range[0], 1L << (bits - 1));
    const long high = std::min(range[1], (1L << bits) - 1);
    return between(low, high);
  }

  template <class Row, std::size_t N>
  const Row& pick(const Row (&table)[N]) {
    long total = 0;
    for (const Row& row : table) total += row.weight;
    long at = below(total);
    for (const Row& row : table) {
      if (at < row.weight) return row;
      at -= row.weight;
    }
    return table[N - 1];
  }

 private:
  static int bitLength(long n) {
    int bits = 0;
    for (; n > 0; n >>= 1) ++bits;
    return std::max(bits, 1);
  }

  std::uint64_t state_;
};

std::string lowerCased(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Text as it stands in a key script: backslashes doubled, line ends left out.
std::string scriptText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    if (c != '\\' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// Where the monkey believes the player stands, on the ground with the
// crosshair in the middle of the view.
enum class Place {
  unknown,
  home,         // (45,27), where every game starts
  westOfStore,  // (47,27), where the store puts the player out
};

class Monkey {
 public:
  explicit Monkey(const Options& options)
      : random_(options.seed), target_(options.turns), saveDir_(options.saveDir) {}

  std::string script() {
    type("");   // the title screen
    type("1");  // the start menu: play
    atTheStore();
    while (!done()) {
      switch (random_.pick(kStretches).what) {
        case Stretch::freePlay:
          freePlay();
          break;
        case Stretch::atTheStore:
          atTheStore();
          break;
        case Stretch::intervalRun:
          intervalRun();
          break;
      }
    }
    return out_;
  }

 private:
  bool done() const { return turns_ >= target_; }

  // Keys pressed in play, each one turn.
  void press(std::string_view keys, long times = 1) {
    for (long i = 0; i < times; ++i) out_ += keys;
    turns_ += times;
  }
  // A line typed at a prompt (script text), then Enter: no turn of its own.
  void type(std::string_view text) {
    out_ += text;
    out_ += '\n';
  }
  void emptyPolls(long polls) { out_ += "\\p{" + std::to_string(polls) + "}"; }

  void forget() {
    place_ = Place::unknown;
    interval_.reset();
    points_.reset();
    hasKey_.reset();
  }

  // ---- text ----

  std::string randomCharacter() {
    if (random_.oneIn(kTextExtraOneIn)) return std::string(random_.pick(kTextExtras).what);
    for (;;) {
      const char c = static_cast<char>(random_.between(0x20, 0x7E));
      if (c == 'y' || c == 'Y' || c == '/') continue;
      return c == '\\' ? "\\\\" : std::string(1, c);
    }
  }

  // A random line, never one that a prompt reads as "s" or "l" once its
  // Backspaces and Escapes are done: typed where the store's choice is asked
  // it would save or load under a name of its own, outside the save folder.
  std::string randomText() {
    for (;;) {
      const long length =
          random_.oneIn(kLongLineOneIn) ? random_.between(kLongLine) : random_.between(kTextLength);
      std::string text;
      std::vector<std::string> typed;  // what the prompt holds
      for (long i = 0; i < length; ++i) {
        const std::string c = randomCharacter();
        text += c;
        if (c == "\\b") {
          if (!typed.empty()) typed.pop_back();
        } else if (c == "\\e") {
          typed.clear();
        } else if (c != "\t") {  // a prompt takes no Tab
          typed.push_back(c);
        }
      }
      const std::string line = typed.size() == 1 ? lowerCased(typed.front()) : "";
      if (line != "s" && line != "l") return text;
    }
  }

  // A row's text, or a random line where the row stands for one.
  std::string answer(std::string_view row) {
    return row == kRandomAnswer ? randomText() : std::string(row);
  }

  std::string numberText(const NumberLine& line) {
    switch (line.kind) {
      case Number::text:
        return std::string(line.text);
      case Number::top:
        return std::to_string(random_.between(32700, 32767));
      case Number::bottom:
        return std::to_string(random_.between(-32768, -32700));
      case Number::small:
        return std::to_string(random_.between(0, 300));
      case Number::any:
        return std::to_string(random_.between(-32768, 32767));
    }
    return "0";
  }

  // Lines the game answers with "Redo from start" (or, at the range, a beep).
  template <std::size_t N>
  void refusedLines(const Text (&table)[N]) {
    const long count = random_.between(kRefusedBeforeANumber);
    for (long i = 0; i < count; ++i) type(answer(random_.pick(table).what));
  }

  std::string saveName() {
    const std::string_view row = random_.pick(kSaveNames).what;
    std::string name = saveDir_ + "/";
    if (row == kLongName)
      name += std::string(kLongNameLength - std::min(kLongNameLength - 1, name.size()), 'a');
    else
      name += row;
    return scriptText(name);
  }

  // ---- questions that come up anywhere ----

  void quitAnswer(bool mayQuit) {
    std::string text;
    do text = answer(random_.pick(kQuitAnswers).what);
    while (!mayQuit && lowerCased(text) == "y");
    type(text);
    if (lowerCased(text) == "y") type("");  // the thanks, then Enter
  }

  const Phrase& phrase(bool anywhere) {
    for (;;) {
      const Phrase& p = random_.pick(kCheatPhrases);
      if (anywhere || p.keepsPlace) return p;
    }
  }

  struct Cheat {
    std::string_view phrase;     // the phrase that matches, if one does
    std::optional<long> points;  // the bear points, when the phrase asks for them
  };

  // The line after "~".
  Cheat cheatLine(bool anywhere) {
    const Phrase& p = phrase(anywhere);
    switch (random_.pick(kCheatLines).what) {
      case CheatLine::phrase:
        type(p.text);
        break;
      case CheatLine::shouted: {
        std::string loud(p.text);
        for (char& c : loud) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        type(loud);
        break;
      }
      case CheatLine::withAWord:
        type(std::string(p.text) + std::string(kAddedWords[random_.below(std::size(kAddedWords))]));
        return {};
      case CheatLine::random:
        type(randomText());
        return {};
      case CheatLine::empty:
        type("");
        return {};
    }
    if (p.text != kBearPointsPhrase) return {p.text, std::nullopt};
    refusedLines(kRefusedNumbers);
    const std::string points = numberText(random_.pick(kBearPoints));
    type(points);
    return {p.text, std::stol(points)};
  }

  // ---- free play ----

  void freePlay() {
    const long end = turns_ + random_.between(kFreePlayTurns);
    long autoKillLeft = 0;  // moves until the auto-kill is halted; 0 while it is off
    while (turns_ < end && !done()) {
      if (autoKillLeft > 0 && --autoKillLeft == 0) settle();
      const FreeMove& m = random_.pick(kFreePlay);
      if (autoKillLeft > 0 && (m.move == Move::emptyPolls || m.keys == "\\i")) continue;
      switch (m.move) {
        case Move::keys:
          press(m.keys);
          break;
        case Move::quitQuestion:
          press(m.keys);
          quitAnswer(true);
          break;
        case Move::cheatConsole: {
          press(m.keys);
          const std::string_view phrase = cheatLine(true).phrase;
          if (phrase == kAutoKillPhrase) autoKillLeft = random_.between(kAutoKillMoves);
          break;
        }
        case Move::emptyPolls:
          emptyPolls(random_.between(kEmptyPolls));
          break;
        case Move::randomLine:
          out_ += randomText();
          press("\n");
          break;
        case Move::randomKey:
          press(randomCharacter());
          break;
        case Move::timePassing:
          out_ += "\\t{" + std::to_string(random_.between(kTimePassing)) + "}";
          break;
      }
    }
    if (autoKillLeft > 0) settle();
    forget();
  }

  // ---- the store and around it ----

  // The crosshair step to 50, where one crosshair key crosses one cell: "f"
  // gives 50 from anything but 50, and "f>f" gives 50 from anything at all.
  void stepFifty() {
    if (interval_ == 50) return;
    if (interval_) {
      press("f");
    } else {
      press("f");
      press(">");
      press("f");
    }
    interval_ = 50;
  }

  // One key held down, the crosshair step driven far from 5: the crosshair
  // then jumps by whole screens, and past 32767 the step wraps. The Enters
  // between keep a prompt that is open from taking the whole run.
  void intervalRun() {
    settle();
    const std::string_view key = random_.oneIn(4) ? ">" : "<";
    for (long left = std::min(random_.spread(kIntervalRun), target_ - turns_); left > 0;) {
      const long now = std::min(left, kIntervalRunLine);
      press(key, now);
      press("\n");
      left -= now;
    }
    forget();
  }

  // Wherever the player is and whatever is open: close any prompt (a number
  // closes the number prompts), stop the auto-kill, finish a round at the
  // range, let the gun cool down (it swallows a "~") and stop the auto-kill
  // again. All twice: the auto-kill jolts the crosshair across the map every
  // turn, onto the range too, whose prompts take what comes next.
  void settle() {
    for (int pass = 0; pass < 2; ++pass) {
      type("");
      type("");
      type("5");
      press("~");
      type(kHaltAutoKillPhrase);
      press(" ", 5);
      press("\n", kCooldownTurns);
      press("~");
      type(kHaltAutoKillPhrase);
    }
    press("l");
    press("\n");  // the landmark landed on, if any, gets an empty line
  }

  // From anywhere: settle, step 50, north to row 1, west to column 1, and
  // along row 1 and column 48 onto the store.
  void findTheStore() {
    settle();
    interval_.reset();
    stepFifty();
    // Every other key an Enter: a store or Mission Control on the way north
    // takes it as its answer and lets the walk go on.
    for (int i = 0; i < 20; ++i) {
      press("8");
      press("\n");
    }
    // A walk up column 48 meets the range at (48,30), which takes an 8 as its
    // distance and then every key: five shots end its round.
    press(" ", 5);
    press("\n", kCooldownTurns);
    interval_.reset();
    stepFifty();
    for (int i = 0; i < 35; ++i) {
      press("8");
      press("\n");
    }
    press("4", 100);
    press("6", 47);
    press("2", 26);
  }

  // From the cell believed, onto the store at (48,27): its choice comes next.
  void walkIntoTheStore() {
    switch (place_) {
      case Place::westOfStore:
        stepFifty();
        press("6");
        break;
      case Place::home:
        stepFifty();
        press("6", 3);
        break;
      case Place::unknown:
        findTheStore();
        break;
    }
  }

  std::string randomChoice() {
    for (;;) {
      const std::string choice = answer(random_.pick(kStoreChoices).what);
      const std::string lower = lowerCased(choice);
      if (lower != "s" && lower != "l") return choice;
      // A random "s" or "l" is no random line; saving needs the folder.
      if (choice.size() == 1 && !saveDir_.empty()) return choice;
    }
  }

  static int offerNumber(std::string_view choice) {
    for (int offer = 1; offer <= 15; ++offer)
      if (choice == std::to_string(offer)) return offer;
    return 0;
  }

  // What the choice does to the points and the Super Key, as far as known.
  void bought(std::string_view choice) {
    const int offer = offerNumber(choice);
    if (offer == 0) return;
    if (!points_) {
      if (choice == kSuperKey && hasKey_ != true) hasKey_.reset();
      return;
    }
    const int price = kOfferPrice[offer - 1];
    if (*points_ < price) return;
    if (offer == 1) {  // GunPower may be at its cap: bought or not, who knows
      points_.reset();
      return;
    }
    *points_ -= price;
    if (choice == kSuperKey) hasKey_ = true;
  }

  // Inside the store: the choice and whatever it asks next.
  void storeVisit(const std::string& choice) {
    type(choice);
    const std::string letter = lowerCased(choice);
    if (letter == "s") {
      type(saveName());
      type("");  // "Game Saved in ...", then Enter
    } else if (letter == "l") {
      const std::string sure = answer(random_.pick(kLoadAnswers).what);
      type(sure);
      if (lowerCased(sure) == "y") {
        type(saveName());
        type("");
        points_.reset();
        hasKey_.reset();
      }
    } else {
      bought(choice);
    }
    // Back in play: one Enter, which is also the one the Super Key's screen waits for.
    press("\n");
    place_ = Place::westOfStore;
  }

  void cheatPoints(long points) {
    press("~");
    type(kBearPointsPhrase);
    refusedLines(kRefusedNumbers);
    type(std::to_string(points));
    points_ = points;
  }

  void atTheStore() {
    walkIntoTheStore();
    storeVisit(randomChoice());
    const long visits = random_.between(kVisitsPerStretch);
    for (long i = 0; i < visits && !done() && place_ == Place::westOfStore; ++i) {
      switch (random_.pick(kAtTheStore).what) {
        case Visit::choice:
          press("6");
          storeVisit(randomChoice());
          break;
        case Visit::cheatPoints:
          cheatPoints(random_.oneIn(3) ? 32767 : random_.between(32000, 32767));
          break;
        case Visit::range:
          rangeTrip();
          break;
        case Visit::missionControl:
          missionControlTrip();
          break;
        case Visit::lodge:
          lodgeTrip();
          break;
        case Visit::quietKeys:
          quietKeys();
          break;
        case Visit::climb:
          climb();
          break;
      }
    }
  }

  void quietKeys() {
    const long count = random_.between(kQuietRun);
    for (long i = 0; i < count; ++i) {
      const QuietKey& q = random_.pick(kQuietKeys);
      switch (q.quiet) {
        case Quiet::keys:
          press(q.keys);
          break;
        case Quiet::fire:
          press(q.keys);
          press("\n", kCooldownTurns);
          break;
        case Quiet::quitQuestion:
          press(q.keys);
          quitAnswer(false);
          break;
        case Quiet::cheatConsole:
          press(q.keys);
          if (auto points = cheatLine(false).points) points_ = *points;
          break;
        case Quiet::emptyPolls:
          emptyPolls(random_.between(kEmptyPolls));
          break;
      }
    }
  }

  // South three cells to (47,30), east onto the range, which puts the player
  // back on (47,30) after its five shots; then north again.
  void rangeTrip() {
    press("2", 3);
    press("6");
    refusedLines(kRefusedDistances);
    const std::string_view distance = random_.pick(kRangeDistances).what;
    type(distance == kRandomAnswer ? std::to_string(random_.between(1, 200))
                                   : std::string(distance));
    for (int shot = 0; shot < 5; ++shot) {
      const long keys = random_.between(kRangeKeysPerShot);
      for (long i = 0; i < keys; ++i) out_ += random_.pick(kRangeKeys).what;
      out_ += ' ';
    }
    type("");  // the score, then Enter
    press("8", 3);
  }

  // West five cells onto Mission Control at (42,27). With the Super Key the
  // question comes and the player stands on (44,27) after it, in space or
  // not; without it the refusal repeats until the player walks off.
  void missionControlTrip() {
    if (hasKey_ != true && random_.oneIn(2)) {
      cheatPoints(32767);
      press("6");
      storeVisit(std::string(kSuperKey));
    }
    press("4", 5);
    if (hasKey_ == true) {
      const std::string space = answer(random_.pick(kSpaceAnswers).what);
      type(space);
      if (lowerCased(space) == "y") spaceWalk();
      press("6", 3);
    } else if (hasKey_ == false) {
      quietKeys();
      press("6", 5);
    } else {
      // On (42,27) without the key or (44,27) with it: by way of the map's
      // corner either way leads onto the store.
      type("");
      press("8", 27);
      press("4", 50);
      press("6", 47);
      press("2", 26);
      storeVisit(randomChoice());
    }
  }

  // A walk in space from (44,27), kept on the map and walked back before landing.
  void spaceWalk() {
    int x = 44, y = 27;
    const int startX = x, startY = y;
    const long turns = random_.between(kSpaceTurns);
    for (long i = 0; i < turns; ++i) {
      const std::string_view key = random_.pick(kSpaceKeys).what;
      const int nx = x + (key == "6") - (key == "4"), ny = y + (key == "2") - (key == "8");
      if (nx < 1 || nx > 100 || ny < 1 || ny > 49) continue;
      press(key);
      x = nx;
      y = ny;
    }
    press(x > startX ? "4" : "6", std::abs(x - startX));
    press(y > startY ? "8" : "2", std::abs(y - startY));
    press("l");
  }

  // North ten cells to (47,17), east onto the lodge at (50,17), a few turns
  // inside, "h" home to (45,27) and east to (47,27).
  void lodgeTrip() {
    press("8", 10);
    press("6", 3);
    const long turns = random_.between(kLodgeTurns);
    for (long i = 0; i < turns; ++i) press(random_.pick(kLodgeKeys).what);
    press("h");
    press("6", 2);
  }

  // One offer bought over and over with cheated points, until its value has
  // wrapped past 32767. Each visit is a turn of its own that walks straight
  // back in, so the death check comes only on the first turn outside.
  void climb() {
    const Climb& c = random_.pick(kClimbs);
    long buys = (32768 - c.startValue + c.step - 1) / c.step + kClimbMargin;
    while (buys > 0 && !done()) {
      cheatPoints(32767);
      for (long afford = 32767 / c.price; afford > 0 && buys > 0 && !done(); --afford, --buys) {
        press("6");
        type(c.choice);
        *points_ -= c.price;
      }
    }
    if (c.wrapKills) {
      press("\n");  // the death check
      type("");     // YOU DIE!
      type("");     // the start menu: play
      forget();
    }
  }

  Random random_;
  const long target_;
  const std::string saveDir_;
  std::string out_;
  long turns_ = 0;

  // What the monkey believes of the game; nullopt when it does not know.
  Place place_ = Place::home;
  std::optional<int> interval_ = 5;
  std::optional<long> points_ = 0;  // a lower bound: kills only add
  std::optional<bool> hasKey_ = false;
};

}  // namespace

std::string keyScript(const Options& options) {
  return Monkey(options).script();
}

}  // namespace monkey
