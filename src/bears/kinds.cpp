// The bear kinds: first each kind's picture, every point relative to its
// anchor (later parts cover earlier ones), then the one table of the kinds.
#include "bears/kinds.h"

#include <algorithm>
#include <array>

#include "platform/colours.h"

namespace grendara {
namespace {

using namespace colour;
using namespace figures;
using S = GameState;

// ---- the pictures ----

// Kind 1: standing, arms spread, an open mouth with teeth; brown.
constexpr Step kStandingBear[] = {
    {box(70, -50, 130, 0), brown},      // body
    {box(0, -40, 200, -30), brown},     // arms
    {disc(100, -55, 35), brown},        // head
    {box(70, 0, 94, 30), brown},        // left leg
    {box(106, 0, 130, 30), brown},      // right leg
    {box(88, -56, 112, -44), black},    // mouth rim
    {box(90, -55, 110, -45), red},      // mouth
    {box(90, -55, 93, -52), white},     // upper teeth, one of them yellow
    {box(95, -55, 98, -53), yellow},    //
    {box(102, -55, 105, -53), white},   //
    {box(107, -55, 110, -51), white},   //
    {box(93, -48, 97, -45), white},     // lower teeth, one of them yellow
    {box(96, -48, 97, -45), white},     //
    {box(100, -48, 103, -45), yellow},  //
    {box(105, -48, 108, -45), white},   //
    {disc(90, -60, 3), black},          // left eye
    {disc(110, -60, 3), black},         // right eye
};

// Kinds 2, 3 and 6 are one bear seen from the front in three coats. A column
// per kind gives the colour of the figure, or kSkip where that kind leaves it out.
constexpr int kSkip = -1;

struct FrontPart {
  Figure figure;
  int kind2, kind3, kind6;
};

constexpr FrontPart kFrontBear[] = {
    {disc(5, 0, 79), black, kSkip, darkGrey},          // body
    {nestedRings(5, 0, 79), kSkip, white, kSkip},      // body, a stack of outlines
    {disc(5, -15, 39), black, white, darkGrey},        // head
    {box(-70, -10, -20, 55), black, white, darkGrey},  // left limb
    {box(30, -10, 80, 55), black, white, darkGrey},    // right limb
    {box(-70, 40, -20, 55), kSkip, black, kSkip},      // left paw, 16 rows
    {box(30, 45, 80, 55), kSkip, black, kSkip},        // right paw, 11 rows
    {disc(15, -20, 20), kSkip, black, kSkip},          // patch round the right eye
    {ring(5, -15, 40), darkGrey, darkGrey, white},     // head rim
    {disc(-10, -20, 5), darkGrey, darkGrey, white},    // left eye
    {disc(20, -20, 5), darkGrey, darkGrey, white},     // right eye
    {disc(-10, -20, 2), black, black, black},          // left pupil
    {disc(20, -20, 2), black, black, black},           // right pupil
    {disc(5, -10, 15), brown, brown, brown},           // muzzle
    {disc(5, -13, 5), black, black, black},            // nose
    // Black ears, filled from a row above the centre.
    {discFilledFrom(-15, -32, 8, -15, -33), black, black, kSkip},  // left ear
    {discFilledFrom(25, -32, 8, 25, -33), black, black, kSkip},    // right ear
    // Grey ears: both black rims first, then a grey ear one pixel inside each.
    {ring(-15, -32, 8), kSkip, kSkip, black},                         // left ear rim
    {ring(25, -32, 8), kSkip, kSkip, black},                          // right ear rim
    {discFilledFrom(-15, -32, 7, -15, -33), kSkip, kSkip, darkGrey},  // left ear
    {discFilledFrom(25, -32, 7, 25, -33), kSkip, kSkip, darkGrey},    // right ear
    {disc(-15, -32, 3), lightRed, lightRed, lightRed},                // left inner ear
    {disc(25, -32, 3), lightRed, lightRed, lightRed},                 // right inner ear
    {disc(5, 19, 35), kSkip, black, kSkip},                           // spot
    {disc(-30, 16, 35), kSkip, black, kSkip},                         // spot
    {disc(60, 0, 15), kSkip, black, kSkip},                           // spot
};

constexpr int coatColour(const FrontPart& part, int kind) {
  return kind == 2 ? part.kind2 : kind == 3 ? part.kind3 : part.kind6;
}

// The front bear's figures in the coat of `kind`, without the ones it leaves out.
template <int kind>
constexpr auto frontBear() {
  constexpr auto drawn = [](const FrontPart& part) { return coatColour(part, kind) != kSkip; };
  std::array<Step, std::ranges::count_if(kFrontBear, drawn)> steps{};
  auto next = steps.begin();
  for (const FrontPart& part : kFrontBear)
    if (drawn(part)) *next++ = {part.figure, coatColour(part, kind)};
  return steps;
}

constexpr auto kBlackBear = frontBear<2>();
constexpr auto kSpottedBear = frontBear<3>();
constexpr auto kGreyBear = frontBear<6>();

// Kind 4: small and round, every part rimmed in dark grey and filled brown,
// with a yellow belly.
constexpr Step kSmallBear[] = {
    {ring(0, 0, 21), darkGrey},     // body rim
    {disc(0, 0, 20), brown},        // body
    {disc(0, 0, 10), yellow},       // belly
    {ring(0, -13, 14), darkGrey},   // head rim
    {disc(0, -13, 13), brown},      // head
    {ring(-10, -19, 4), darkGrey},  // left ear
    {disc(-10, -19, 3), brown},     //
    {ring(10, -19, 4), darkGrey},   // right ear
    {disc(10, -19, 3), brown},      //
    {disc(-7, -15, 1), black},      // left eye
    {disc(7, -15, 1), black},       // right eye
    {ring(-20, -3, 4), darkGrey},   // upper left paw
    {disc(-20, -3, 3), brown},      //
    {ring(20, -3, 4), darkGrey},    // upper right paw
    {disc(20, -3, 3), brown},       //
    {ring(-15, 7, 4), darkGrey},    // lower left paw
    {disc(-15, 7, 3), brown},       //
    {ring(15, 7, 4), darkGrey},     // lower right paw
    {disc(15, 7, 3), brown},        //
};

// Kind 5: huge and white, from the top of the view down to the ground, arms
// spread, a wide red mouth full of teeth.
constexpr Step kGiantBear[] = {
    {box(0, 50, 170, 130), white},               // body
    {box(-80, 30, 250, 60), white},              // arms
    {box(0, 60, 80, 150), white},                // left leg
    {box(90, 130, 170, 150), white},             // right leg
    {ring(85, 22, 50), darkGrey},                // head rim
    {disc(85, 22, 49), white},                   // head
    {box(65, 20, 106, 40), black},               // mouth rim
    {box(67, 21, 104, 39), red},                 // mouth
    {box(68, 21, 71, 28), white},                // upper teeth, two of them yellow
    {box(73, 21, 77, 29), yellow},               //
    {box(79, 21, 82, 30), white},                //
    {box(85, 21, 88, 30), white},                //
    {box(90, 21, 93, 30), white},                //
    {box(95, 21, 98, 29), yellow},               //
    {box(100, 21, 103, 28), white},              //
    {box(68, 30, 71, 39), white},                // lower teeth, two of them yellow
    {box(73, 31, 76, 39), white},                //
    {box(79, 32, 82, 39), yellow},               //
    {box(85, 32, 88, 39), white},                //
    {box(90, 32, 93, 39), white},                //
    {box(95, 31, 98, 39), white},                //
    {box(100, 30, 103, 39), yellow},             //
    {disc(70, 13, 5), black},                    // left eye
    {disc(100, 13, 5), black},                   // right eye
    {discFilledFrom(70, 2, 5, 70, 1), white},    // left ear, filled from above its centre
    {discFilledFrom(100, 2, 5, 100, 1), white},  // right ear
};

// Kind 7, the mutant space bear: a brown ring round a cyan middle, arms out to
// both sides and a square head.
constexpr Step kSpaceBear[] = {
    {box(0, 30, 300, 50), brown},        // arms
    {nestedRings(150, 60, 100), brown},  // body
    {disc(150, 60, 80), cyan},           // middle: everything inside the cyan outline
    {box(80, 0, 220, 20), brown},        // head
    {disc(130, 10, 5), black},           // left eye
    {disc(170, 10, 5), black},           // right eye
};

// ---- the table ----

constexpr Anchor kAnchorA{&S::bearAX, &S::bearAY}, kAnchorB{&S::bearBX, &S::bearBY},
    kAnchorC{&S::bearCX, &S::bearCY}, kAnchorD{&S::bearDX, &S::bearDY},
    kAnchorE{&S::bearEX, &S::bearEY};

// Kind 2 comes out only over the western part of the north forest (a stretch
// of the map, not a region of the minimap).
constexpr Region kKind2Area{20, 55, 2, 18, 0};

// A bite of attackOdds plus `amount`, or of `amount` alone.
constexpr Bite attackOddsPlus(int amount) {
  return {true, amount};
}
constexpr Bite always(int amount) {
  return {false, amount};
}

// Kinds 2, 3 and 6, the one bear in three coats, go down under one splatter.
constexpr Splatter kFrontBearSplatter{
    .discs = 100, .x = {109, -74}, .y = {90, -35}, .parkedAt = -200};

constexpr BearKind kKinds[] = {
    {.number = 1,
     .anchor = kAnchorA,
     .placedX = {420, 0},
     .placedY = 100,
     .drawing = kStandingBear,
     .bite = attackOddsPlus(-19),
     .spawn = {.firstRoll = 1, .lastRoll = 1, .area = &eastForest, .anywhereInSpace = true},
     .splatter = {.discs = 100, .x = {135, 64}, .y = {100, -70}, .parkedAt = -200},
     .autoKillUnder = 1},
    {.number = 2,
     .anchor = kAnchorB,
     .placedX = {540, 69},
     .placedY = 90,
     .drawing = kBlackBear,
     .bite = attackOddsPlus(-14),
     .spawn = {.firstRoll = 2, .lastRoll = 2, .area = &kKind2Area, .anywhereInSpace = false},
     .splatter = kFrontBearSplatter,
     .autoKillUnder = 2},
    {.number = 3,
     .anchor = kAnchorB,
     .placedX = {540, 69},
     .placedY = 90,
     .drawing = kSpottedBear,
     .bite = attackOddsPlus(-14),
     .spawn = {.firstRoll = 3, .lastRoll = 3, .area = &woods, .anywhereInSpace = true},
     .splatter = kFrontBearSplatter,
     .autoKillUnder = 3},
    {.number = 4,
     .anchor = kAnchorC,
     .placedX = {575, 19},
     .placedY = 60,
     .drawing = kSmallBear,
     .bite = always(-2),
     .spawn = {.firstRoll = 4, .lastRoll = 4, .area = &woods, .anywhereInSpace = true},
     .splatter = {.discs = 100, .x = {50, -25}, .y = {30, -20}, .parkedAt = -200},
     .autoKillUnder = 1},  // kind 1's splatter at anchor A; anchor C stays
    {.number = 5,
     .anchor = kAnchorD,
     .placedX = {300, 99},
     .placedY = 0,
     .drawing = kGiantBear,
     .bite = attackOddsPlus(-40),
     .spawn = {.firstRoll = 5, .lastRoll = 5, .area = &snowfield, .anywhereInSpace = true},
     .splatter = {.discs = 200, .x = {174, -3}, .y = {150, 0}, .parkedAt = -500},
     .autoKillUnder = 1},  // kind 1's splatter at anchor A; anchor D stays
    {.number = 6,
     .anchor = kAnchorA,
     .placedX = {540, 69},
     .placedY = 90,
     .drawing = kGreyBear,
     .bite = attackOddsPlus(-19),
     .spawn = {.firstRoll = 6, .lastRoll = 6, .area = &snowfield, .anywhereInSpace = true},
     .splatter = kFrontBearSplatter,
     .autoKillUnder = 1},
    {.number = 7,
     .anchor = kAnchorE,
     .placedX = {350, 0},
     .placedY = 10,
     .drawing = kSpaceBear,
     .bite = attackOddsPlus(-50),
     .spawn = {.firstRoll = 8, .lastRoll = 9, .area = nullptr, .anywhereInSpace = true},
     .splatter = {.discs = 100, .x = {300, 0}, .y = {100, 0}, .parkedAt = -200},
     .autoKillUnder = 0},
};

constexpr bool numberedInOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
    if (kKinds[i].number != i + 1) return false;
  return true;
}
static_assert(std::size(kKinds) == 7 && numberedInOrder());

}  // namespace

std::span<const BearKind> bearKinds() {
  return kKinds;
}

const BearKind* findKind(int number) {
  return number >= 1 && number <= 7 ? &kKinds[number - 1] : nullptr;
}

}  // namespace grendara
