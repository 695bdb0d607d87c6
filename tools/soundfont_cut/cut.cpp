// The cut: presets by the tracks' choices, then instruments by the kept
// presets' zones, then samples by the kept instruments' zones, every index
// renumbered, and the sample data copied in the spans the kept samples use.
#include "cut.h"

#include <algorithm>
#include <map>
#include <set>

namespace grendara::soundfont {
namespace {

using Notes = std::set<std::pair<int, int>>;

bool global(const Zone& zone, std::uint16_t target) {
  return zoneTarget(zone, target) < 0;
}

// The notes of `notes` that a zone's ranges let through.
Notes through(const Zone& zone, const Notes& notes) {
  const Range keys = zoneRange(zone, kKeyRange), velocities = zoneRange(zone, kVelRange);
  Notes out;
  for (const auto& [key, velocity] : notes)
    if (keys.holds(key) && velocities.holds(velocity)) out.insert({key, velocity});
  return out;
}

// The zones kept of a list, each with the notes it passes on. A global zone (the first, naming
// nothing) is always kept: it sets what the others inherit.
std::vector<std::pair<const Zone*, Notes>> keptZones(const std::vector<Zone>& zones,
                                                     std::uint16_t target, const Notes& notes,
                                                     bool onlyPlayed) {
  std::vector<std::pair<const Zone*, Notes>> out;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const Zone& zone = zones[i];
    if (i == 0 && global(zone, target)) {
      out.push_back({&zone, {}});
      continue;
    }
    // A zone naming nothing past the first is skipped by a player: it plays nothing.
    if (global(zone, target)) continue;
    Notes passed = through(zone, notes);
    if (onlyPlayed && passed.empty()) continue;
    out.push_back({&zone, std::move(passed)});
  }
  return out;
}

// The spans of sample points the kept samples use, each with the 46 points a player may read
// past a sample's end, merged where they touch.
struct Spans {
  std::map<std::uint32_t, std::uint32_t> spans;  // first point -> one past the last
  void add(std::uint32_t from, std::uint32_t to) { spans[from] = std::max(spans[from], to); }
  void merge() {
    std::map<std::uint32_t, std::uint32_t> merged;
    for (const auto& [from, to] : spans) {
      if (!merged.empty() && from <= std::prev(merged.end())->second)
        std::prev(merged.end())->second = std::max(std::prev(merged.end())->second, to);
      else
        merged[from] = to;
    }
    spans = std::move(merged);
  }
};

}  // namespace

int findPreset(const SoundFont& font, const Choice& choice) {
  auto find = [&](int bank, int program) {
    for (std::size_t i = 0; i < font.presets.size(); ++i)
      if (font.presets[i].bank == bank && font.presets[i].program == program) return int(i);
    return -1;
  };
  int found = find(choice.bank, choice.program);
  if (found < 0 && choice.drums) found = find(128, 0);
  if (found < 0 && !choice.drums) found = find(0, choice.program);
  if (found < 0 && !choice.drums) found = find(0, 0);
  return found;
}

SoundFont cut(const SoundFont& font, const TrackUse& use, const CutOptions& options) {
  // The presets, with the notes each plays. Every preset of the same bank and program is kept,
  // whichever one a player would take.
  std::map<int, Notes> presetNotes;
  for (const auto& [choice, notes] : use) {
    const int found = findPreset(font, choice);
    if (found < 0) continue;
    for (std::size_t i = 0; i < font.presets.size(); ++i)
      if (font.presets[i].bank == font.presets[std::size_t(found)].bank &&
          font.presets[i].program == font.presets[std::size_t(found)].program)
        presetNotes[int(i)].insert(notes.begin(), notes.end());
  }

  SoundFont out;
  out.info = font.info;
  std::map<int, Notes> instrumentNotes;
  for (const auto& [index, notes] : presetNotes) {
    const Preset& preset = font.presets[std::size_t(index)];
    Preset kept = preset;
    kept.zones.clear();
    for (const auto& [zone, passed] :
         keptZones(preset.zones, kInstrument, notes, options.onlyPlayedZones)) {
      kept.zones.push_back(*zone);
      if (const int target = zoneTarget(*zone, kInstrument); target >= 0)
        instrumentNotes[target].insert(passed.begin(), passed.end());
    }
    out.presets.push_back(std::move(kept));
  }

  std::map<int, int> instrumentIndex, sampleIndex;
  std::set<int> samples;
  for (const auto& [index, notes] : instrumentNotes) {
    const Instrument& instrument = font.instruments[std::size_t(index)];
    Instrument kept = instrument;
    kept.zones.clear();
    for (const auto& [zone, passed] :
         keptZones(instrument.zones, kSampleId, notes, options.onlyPlayedZones)) {
      kept.zones.push_back(*zone);
      if (const int target = zoneTarget(*zone, kSampleId); target >= 0) samples.insert(target);
    }
    instrumentIndex[index] = int(out.instruments.size());
    out.instruments.push_back(std::move(kept));
  }
  // A stereo sample's other half comes along, so its link stays sound.
  for (std::vector<int> todo(samples.begin(), samples.end()); !todo.empty();) {
    const Sample& s = font.samples[std::size_t(todo.back())];
    todo.pop_back();
    if ((s.type & 0x0e) && s.link < font.samples.size() && samples.insert(s.link).second)
      todo.push_back(s.link);
  }

  const std::uint32_t points = std::uint32_t(font.smpl.size() / 2);
  Spans spans;
  for (int s : samples) {
    const Sample& sample = font.samples[std::size_t(s)];
    spans.add(sample.start, std::min(points, sample.end + 46));
  }
  spans.merge();
  std::map<std::uint32_t, std::uint32_t> placed;  // a span's first point -> where it lands
  for (const auto& [from, to] : spans.spans) {
    placed[from] = std::uint32_t(out.smpl.size() / 2);
    out.smpl.insert(out.smpl.end(), font.smpl.begin() + std::ptrdiff_t(from) * 2,
                    font.smpl.begin() + std::ptrdiff_t(to) * 2);
    if (!font.sm24.empty())
      out.sm24.insert(out.sm24.end(), font.sm24.begin() + from, font.sm24.begin() + to);
    // A span cut short by the end of the data still gets its 46 silent points.
    if (to == points) {
      out.smpl.insert(out.smpl.end(), std::size_t{46} * 2, 0);
      if (!font.sm24.empty()) out.sm24.insert(out.sm24.end(), 46, 0);
    }
  }
  if (out.sm24.size() & 1) out.sm24.push_back(0);
  for (int s : samples) {
    Sample sample = font.samples[std::size_t(s)];
    const auto span = std::prev(spans.spans.upper_bound(sample.start));
    const std::int64_t shift = std::int64_t(placed[span->first]) - std::int64_t(span->first);
    // Loop points that lie before the sample keep their place if they can; a player moves
    // them to the sample's start either way.
    for (std::uint32_t* point : {&sample.start, &sample.end, &sample.loopStart, &sample.loopEnd})
      *point = std::uint32_t(std::max<std::int64_t>(0, std::int64_t(*point) + shift));
    sampleIndex[s] = int(out.samples.size());
    out.samples.push_back(sample);
  }
  for (Sample& sample : out.samples)
    if (sample.type & 0x0e)
      sample.link = sampleIndex.count(sample.link) ? std::uint16_t(sampleIndex[sample.link]) : 0;

  for (Preset& p : out.presets)
    for (Zone& z : p.zones)
      if (const int target = zoneTarget(z, kInstrument); target >= 0)
        z.generators.back().amount = std::uint16_t(instrumentIndex.at(target));
  for (Instrument& i : out.instruments)
    for (Zone& z : i.zones)
      if (const int target = zoneTarget(z, kSampleId); target >= 0)
        z.generators.back().amount = std::uint16_t(sampleIndex.at(target));
  return out;
}

}  // namespace grendara::soundfont
