// A SoundFont 2 file in memory: its presets, instruments and samples as
// records that name each other by index, read from and written back to the
// RIFF "sfbk" form. What the cut does not look into (the INFO list, the
// modulators) is carried through byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace grendara::soundfont {

// Generator numbers the cut looks at.
inline constexpr std::uint16_t kKeyRange = 43, kVelRange = 44, kInstrument = 41, kSampleId = 53;

struct Generator {
  std::uint16_t oper = 0;
  std::uint16_t amount = 0;  // for a range: low byte the lowest, high byte the highest
};

struct Zone {
  std::vector<Generator> generators;
  std::vector<std::array<std::uint8_t, 10>> modulators;  // as stored
};

using Name = std::array<char, 20>;

struct Preset {
  Name name{};
  std::uint16_t program = 0, bank = 0;
  std::uint32_t library = 0, genre = 0, morphology = 0;
  std::vector<Zone> zones;
};

struct Instrument {
  Name name{};
  std::vector<Zone> zones;
};

struct Sample {
  Name name{};
  std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;  // in sample points
  std::uint32_t rate = 0;
  std::uint8_t pitch = 0;
  std::int8_t correction = 0;
  std::uint16_t link = 0, type = 0;
};

struct SoundFont {
  std::string info;                // the INFO list's body, as stored
  std::vector<std::uint8_t> smpl;  // 16-bit little-endian sample points
  std::vector<std::uint8_t> sm24;  // their low bytes for 24-bit sound, or empty
  std::vector<Preset> presets;     // without the terminal record
  std::vector<Instrument> instruments;
  std::vector<Sample> samples;
};

// Reads a whole file's bytes; throws std::runtime_error naming what is wrong.
SoundFont parse(const std::string& bytes);
std::string serialize(const SoundFont& font);

SoundFont readFile(const std::string& path);
void writeFile(const std::string& path, const SoundFont& font);

// A zone's key or velocity range: the whole range when it carries none.
struct Range {
  int low = 0, high = 127;
  bool holds(int value) const { return low <= value && value <= high; }
};
Range zoneRange(const Zone& zone, std::uint16_t oper);

// The index a zone names through its last generator (an instrument or a sample), or -1 for a
// global zone, which names none.
int zoneTarget(const Zone& zone, std::uint16_t oper);

}  // namespace grendara::soundfont
