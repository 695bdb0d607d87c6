// What the monkey presses and how often: every key, phrase, answer and weight
// it draws from, kept together so that a soak's mix is read in one place.
// Keys are written as they stand in a key script ("\\n" is Enter, "\\i" an idle
// turn). Weights count only against the other rows of their own table.
#pragma once

#include <cstddef>
#include <string_view>

namespace monkey {

template <class T>
struct Weighted {
  T what;
  int weight;
};
using Text = Weighted<std::string_view>;

// ---- the stretches a script is made of ----

enum class Stretch {
  freePlay,     // anything at all, anywhere
  atTheStore,   // walk to the store at (48,27) and use it and its neighbours
  intervalRun,  // one key held down: the crosshair step driven far from 5
};
inline constexpr Weighted<Stretch> kStretches[] = {
    {Stretch::freePlay, 60},
    {Stretch::atTheStore, 40},
    {Stretch::intervalRun, 2},
};

// Turns of one stretch of free play, and the visits of one stretch at the store.
inline constexpr long kFreePlayTurns[] = {20, 1500};
inline constexpr long kVisitsPerStretch[] = {3, 40};
// Presses of one interval run: 16 to 35000, as likely a hundred as ten thousand.
inline constexpr long kIntervalRun[] = {16, 35000};
// Presses between two Enters in an interval run.
inline constexpr long kIntervalRunLine = 200;

// ---- free play ----

enum class Move {
  keys,          // the keys as written, one turn
  quitQuestion,  // the key, then an answer from kQuitAnswers
  cheatConsole,  // the key, then a line from kCheatLines
  emptyPolls,    // \p{N} with N from kEmptyPolls: part of a turn's wait
  randomLine,    // typed text and Enter: at a prompt a line, in play keys
  randomKey,     // one printable character
  timePassing,   // \t{S} with S from kTimePassing
};
struct FreeMove {
  Move move;
  std::string_view keys;
  int weight;
};
inline constexpr FreeMove kFreePlay[] = {
    {Move::keys, "4", 120},  // the crosshair, and walking off the view's edges
    {Move::keys, "6", 120},        {Move::keys, "8", 100},
    {Move::keys, "2", 100},        {Move::keys, " ", 140},  // fire
    {Move::keys, "f", 25},                                  // crosshair step 5 or 50
    {Move::keys, "<", 20},         {Move::keys, ">", 20},
    {Move::keys, "m", 15},  // medikit
    {Move::keys, "i", 8},   // inferno bomb
    {Move::keys, "l", 8},   // land
    {Move::keys, "h", 5},   // home, from a lodge
    {Move::keys, "\\n", 20},       {Move::keys, "\\i", 40},
    {Move::keys, "F", 2},  // capitals that do nothing in play
    {Move::keys, "I", 2},          {Move::keys, "L", 2},
    {Move::keys, "M", 2},          {Move::keys, "H", 2},
    {Move::keys, "\\e", 2},        {Move::keys, "\\b", 2},
    {Move::quitQuestion, "x", 8},  {Move::quitQuestion, "X", 3},
    {Move::cheatConsole, "~", 14}, {Move::emptyPolls, "", 25},
    {Move::randomLine, "", 10},    {Move::randomKey, "", 10},
    {Move::timePassing, "", 2},
};

inline constexpr long kEmptyPolls[] = {1, 3000};
inline constexpr long kTimePassing[] = {1, 5000};  // seconds

// "y" ends the game (after the thanks and one more Enter): a soak should run
// long, so it is very rare. A random line never holds a y, so no line typed
// into the question by mistake quits either.
inline constexpr std::string_view kRandomAnswer = "\x01";  // stands for a random line
inline constexpr Text kQuitAnswers[] = {
    {"n", 4000},  {"N", 1000}, {"", 3000},  {"no", 1000},          {"yes", 1000},
    {"\\e", 200}, {"ny", 200}, {"y ", 100}, {kRandomAnswer, 1500}, {"y", 1},
};

// ---- random text ----

// Lines are mostly short; one in kLongLineOneIn is longer than the 255
// characters a prompt takes.
inline constexpr long kTextLength[] = {0, 20};
inline constexpr int kLongLineOneIn = 20;
inline constexpr long kLongLine[] = {21, 300};
// Characters are printable ASCII but y, Y and / (no random line answers a
// question with yes or names a file outside the save folder); one in
// kTextExtraOneIn is one of these instead: other scripts in UTF-8, bytes that
// are no UTF-8 at all, and the line-editing keys. A key script takes a lead
// byte with as many bytes after it as the lead calls for, whatever they are,
// so the broken ones bring their own: a backslash after them would be eaten.
inline constexpr int kTextExtraOneIn = 25;
inline constexpr Text kTextExtras[] = {
    {"\xc3\xa9", 4},          // é
    {"\xc3\x9f", 2},          // ß
    {"\xe2\x82\xac", 2},      // €
    {"\xd0\xb6", 2},          // ж
    {"\xf0\x9f\x90\xbb", 1},  // a bear
    {"\x80", 1},              // a continuation byte alone
    {"\342\202a", 1},         // a sequence cut short
    {"\377abc", 1},           // no UTF-8 lead at all
    {"\t", 1},
    {"\\b", 4},  // Backspace
    {"\\e", 1},  // Escape
};

// ---- the cheat console ----

// The game's phrases. `keepsPlace`: the phrase leaves the player where they
// stand and the keys doing what they did (no auto-kill jolts, no space), so it
// may be typed in the middle of a walk.
struct Phrase {
  std::string_view text;
  bool keepsPlace;
  int weight;
};
inline constexpr std::string_view kBearPointsPhrase = "xwwfl pkp tkyb hnawfp";
inline constexpr std::string_view kAutoKillPhrase = "tank drive";
inline constexpr std::string_view kHaltAutoKillPhrase = "halt tank drive";
inline constexpr Phrase kCheatPhrases[] = {
    {kAutoKillPhrase, false, 6}, {kHaltAutoKillPhrase, true, 8},
    {"mend up", true, 10},       {"medbag", true, 10},
    {"red beam", true, 8},       {"eyeglass", true, 8},
    {"big blast", true, 6},      {"small blast", true, 8},
    {"skyway", false, 5},        {kBearPointsPhrase, true, 14},
    {"juice", true, 4},          {"ion cannon fire", true, 6},
};

enum class CheatLine {
  phrase,     // as the game lists it
  shouted,    // in capitals
  withAWord,  // a phrase with a word added, which matches nothing
  random,
  empty,
};
inline constexpr Weighted<CheatLine> kCheatLines[] = {
    {CheatLine::phrase, 70}, {CheatLine::shouted, 8}, {CheatLine::withAWord, 5},
    {CheatLine::random, 12}, {CheatLine::empty, 5},
};
inline constexpr std::string_view kAddedWords[] = {" now", " please", "s", " up"};
// In auto-kill every poll is a turn of its own, so that an idle turn would be
// 5001 turns: while it is on, free play leaves out idle turns and empty polls,
// and after this many moves it is halted.
inline constexpr long kAutoKillMoves[] = {5, 80};

// ---- numbers typed at a prompt ----

enum class Number {
  text,    // the text as written
  top,     // 32700 ... 32767
  bottom,  // -32768 ... -32700
  small,   // 0 ... 300
  any,     // -32768 ... 32767
};
struct NumberLine {
  Number kind;
  std::string_view text;
  int weight;
};
// What the bear-points question is answered with.
inline constexpr NumberLine kBearPoints[] = {
    {Number::text, "32767", 20}, {Number::top, "", 25},   {Number::text, "-32768", 5},
    {Number::bottom, "", 5},     {Number::small, "", 25}, {Number::any, "", 10},
    {Number::text, "0", 5},      {Number::text, "-1", 3}, {Number::text, " +1000 ", 2},
};
// Lines the game refuses where it wants a number and asks again after.
inline constexpr Text kRefusedNumbers[] = {
    {"32768", 10}, {"-32769", 10}, {"99999", 10}, {"100000000000", 3}, {"", 10}, {"abc", 5},
    {"1e3", 3},    {"12a", 3},     {"0x10", 3},   {"--5", 2},          {"+", 2}, {kRandomAnswer, 5},
};
inline constexpr long kRefusedBeforeANumber[] = {0, 2};

// ---- the gun store ----

// The store's fifteen offers and what each costs.
inline constexpr int kOfferPrice[] = {25, 30, 20, 150, 50,   20,  30, 300,
                                      10, 25, 5,  50,  1000, 500, 500};
inline constexpr std::string_view kSuperKey = "13";

// What is typed at "What'll it be?". "S" and "L" save and load, and ask more.
inline constexpr Text kStoreChoices[] = {
    {"1", 6},   {"2", 5},     {"3", 5},           {"4", 5},  {"5", 4},  {"6", 4},  {"7", 8},
    {"8", 3},   {"9", 3},     {"10", 3},          {"11", 5}, {"12", 5}, {"13", 4}, {"14", 3},
    {"15", 3},  {"S", 8},     {"s", 4},           {"L", 8},  {"l", 4},  {"", 4},   {"0", 2},
    {"16", 2},  {"-1", 2},    {"01", 2},          {" 1", 2}, {"7 ", 2}, {"S ", 1}, {"save", 1},
    {"\\e", 1}, {"1\\b7", 1}, {kRandomAnswer, 5},
};
inline constexpr Text kLoadAnswers[] = {
    {"y", 50}, {"Y", 15}, {"n", 10}, {"", 10}, {"yes", 5}, {kRandomAnswer, 3},
};
// File names inside the save folder: mostly a few that are saved and loaded
// again and again, some that the shell would read as syntax, some that cannot
// be written, and two that ./soak lays in the folder before a game, an empty
// file and one that is no saved game. None holds an x or a y, so that typed
// as keys they never quit.
inline constexpr std::string_view kLongName = "\x02";  // stands for a name longer than a line
inline constexpr Text kSaveNames[] = {
    {"g1", 20},         {"g2", 20},          {"g3", 15},       {"hunt.sav", 15},
    {"with space", 3},  {"semi;colon", 2},   {"quo'te\"d", 2}, {"dollar$(echo)", 2},
    {"-dash", 2},       {"no-folder/g1", 2}, {"", 2},          {"*", 1},
    {"never-saved", 3}, {kLongName, 1},      {"empty", 2},     {"no-game", 2},
};
// The length of that name, folder included: longer than the 255 characters a
// prompt takes, which the game cuts short.
inline constexpr std::size_t kLongNameLength = 290;

// The stretch at the store, one visit or trip at a time.
enum class Visit {
  choice,          // into the store with one choice
  cheatPoints,     // bear points near the top through the cheat console
  range,           // the shooting range at (48,30) and back
  missionControl,  // Mission Control at (42,27), into space and back when the key is there
  lodge,           // the lodge at (50,17), and "h" home
  quietKeys,       // keys that leave the player where they stand
  climb,           // one offer bought until its value passes 32767
};
inline constexpr Weighted<Visit> kAtTheStore[] = {
    {Visit::choice, 60}, {Visit::cheatPoints, 8}, {Visit::range, 5}, {Visit::missionControl, 5},
    {Visit::lodge, 4},   {Visit::quietKeys, 10},  {Visit::climb, 1},
};

// Offers bought again and again until their value wraps past 32767: armor
// (the health the store gives then wraps too), the clip, the medikits.
struct Climb {
  std::string_view choice;
  int step, price, startValue;
  bool wrapKills;  // a wrapped value ends the game
  int weight;
};
inline constexpr Climb kClimbs[] = {
    {"7", 10, 30, 100, true, 3},
    {"4", 12, 150, 7, false, 1},
    {"12", 10, 50, 10, false, 1},
};
// Purchases past the wrap, for a value that was a little higher than believed.
inline constexpr int kClimbMargin = 3;

// Keys that keep the player on the cell west of the store ("fire" fires and
// then waits out the gun's cooldown).
enum class Quiet { keys, fire, quitQuestion, cheatConsole, emptyPolls };
struct QuietKey {
  Quiet quiet;
  std::string_view keys;
  int weight;
};
inline constexpr QuietKey kQuietKeys[] = {
    {Quiet::keys, "m", 10},        {Quiet::keys, "\\i", 15},   {Quiet::keys, "i", 3},
    {Quiet::keys, "l", 3},         {Quiet::keys, "\\n", 5},    {Quiet::keys, "z", 3},
    {Quiet::keys, "F", 2},         {Quiet::fire, " ", 8},      {Quiet::quitQuestion, "x", 4},
    {Quiet::cheatConsole, "~", 8}, {Quiet::emptyPolls, "", 5},
};
inline constexpr long kQuietRun[] = {1, 8};
// Enough turns to let any cooldown of the gun run out.
inline constexpr int kCooldownTurns = 8;

// ---- the shooting range ----

inline constexpr Text kRangeDistances[] = {
    {"1", 5},   {"200", 5},  {"20", 5},  {"10", 5},           {"50", 3},
    {"100", 3}, {" 75 ", 1}, {"+30", 1}, {kRandomAnswer, 10},  // a random distance from 1 to 200
};
inline constexpr Text kRefusedDistances[] = {
    {"0", 5}, {"201", 5}, {"-5", 3}, {"-32768", 2}, {"32767", 2}, {"", 4}, {"abc", 2}, {"99999", 2},
};
inline constexpr Text kRangeKeys[] = {
    {"4", 10}, {"6", 10}, {"8", 10}, {"2", 10}, {"z", 2}, {"\\p{12000}", 3}, {"\\p{40}", 3},
};
inline constexpr long kRangeKeysPerShot[] = {0, 12};

// ---- Mission Control and space ----

inline constexpr Text kSpaceAnswers[] = {
    {"y", 50}, {"Y", 10}, {"n", 15}, {"", 10}, {"yes", 5},
};
// In space: one step of a walk that is walked back before landing, or keys
// that stay on the cell.
inline constexpr Text kSpaceKeys[] = {
    {"4", 10}, {"6", 10}, {"8", 10}, {"2", 10}, {"\\i", 10}, {"m", 3}, {"\\n", 3},
};
inline constexpr long kSpaceTurns[] = {1, 40};

// ---- the lodge ----

inline constexpr Text kLodgeKeys[] = {
    {"\\i", 10}, {"m", 3}, {"z", 3}, {"H", 2}, {"\\n", 3}, {"\\p{100}", 2},
};
inline constexpr long kLodgeTurns[] = {0, 6};

}  // namespace monkey
