// The soundfont cut: what the tracks ask for is read from the tracks
// themselves, the cut keeps exactly the presets, zones, instruments and
// samples those reach, renumbered, with their sample data unchanged, and the
// page's soundfont cut from the desktop's plays the game's four tracks to the
// very same samples.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "soundfont_cut/cut.h"
#include "support/temp_dir.h"

#ifdef GRENDARA_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace grendara {
namespace {

using soundfont::Choice;
using soundfont::Generator;
using soundfont::Instrument;
using soundfont::Preset;
using soundfont::Sample;
using soundfont::SoundFont;
using soundfont::Zone;

// Copies at most the field's own size and leaves the rest zero, so a longer text is cut short
// rather than written past the end.
soundfont::Name named(const std::string& text) {
  soundfont::Name n{};
  std::memcpy(n.data(), text.data(), std::min(text.size(), n.size()));
  return n;
}
// A name that fills its field has no closing zero, so the length search stops at 20 bytes.
std::string text(const soundfont::Name& n) {
  return std::string(n.data(), strnlen(n.data(), 20));
}

// The low bound goes in the low byte and the high bound in the high byte, as key and velocity
// ranges are stored: range(60, 127) is 60 + 127 * 256 = 32572.
std::uint16_t range(int low, int high) {
  return std::uint16_t(low | high << 8);
}

// Generators keep the order they are given in. The format wants a key or velocity range first and
// the link to an instrument (41) or sample (53) last, so callers list them that way.
Zone zone(std::vector<Generator> generators) {
  Zone z;
  z.generators = std::move(generators);
  return z;
}

// A tiny font: a piano (0:0) of one instrument, a split preset (0:5) whose low and high keys play
// two instruments, a velocity-split lead (0:9), a preset no track plays (0:7), and a drum kit
// (128:0) with a sample per key. Each sample's points are its own number, so any mix-up shows.
SoundFont tinyFont() {
  SoundFont font;
  // One raw INFO chunk: the id, a little-endian length of 4, then version 2 and 1 as 16-bit
  // numbers. The explicit 8 is needed because the literal holds zero bytes, at which a plain C
  // string would end.
  font.info = std::string("ifil") + std::string("\4\0\0\0\2\0\1\0", 8);
  const std::vector<std::string> sampleNames{"piano", "low",    "high", "kick",
                                             "snare", "unused", "soft", "loud"};
  for (std::size_t s = 0; s < sampleNames.size(); ++s) {
    Sample sample;
    sample.name = named(sampleNames[s]);
    // Sample positions count 16-bit points while smpl holds bytes, hence the halving. With 20
    // points and 46 of padding each, the samples start at 0, 66, 132 and so on.
    sample.start = std::uint32_t(font.smpl.size() / 2);
    for (int i = 0; i < 20; ++i) {
      // Low byte first: the sample's number plus one, then the point's position. Point 2 of sample
      // 2 is therefore 3 + 2 * 256 = 515, which tells both a wrong sample and a shifted start.
      font.smpl.push_back(std::uint8_t(s + 1));
      font.smpl.push_back(std::uint8_t(i));
    }
    // The end is one past the last point and leaves out the padding added below.
    sample.end = sample.start + 20;
    sample.loopStart = sample.start + 4;
    sample.loopEnd = sample.start + 16;
    sample.rate = 22050;
    sample.pitch = 60;
    sample.type = 1;
    // The format asks for at least 46 zero points after a sample; at two bytes each that is 92
    // bytes.
    font.smpl.insert(font.smpl.end(), 46 * 2, 0);
    font.samples.push_back(sample);
  }
  // Returns the new instrument's index, which the presets' generator 41 then names, so the
  // instruments must be built before the presets.
  auto instrument = [&](const std::string& name, std::vector<Zone> zones) {
    Instrument i;
    i.name = named(name);
    i.zones = std::move(zones);
    font.instruments.push_back(i);
    return std::uint16_t(font.instruments.size() - 1);
  };
  // A global zone first (a volume for every zone), then the zones that play.
  const auto piano = instrument("Piano", {zone({{48, 100}}), zone({{53, 0}})});
  const auto low = instrument("Low", {zone({{53, 1}})});
  const auto high = instrument("High", {zone({{53, 2}})});
  // One key to a zone: 36 is the kick, 38 the snare, and 40 a sample that the cut test's track
  // never strikes.
  const auto kit =
      instrument("Kit", {zone({{43, range(36, 36)}, {53, 3}}), zone({{43, range(38, 38)}, {53, 4}}),
                         zone({{43, range(40, 40)}, {53, 5}})});
  // Generator 44 splits by velocity: up to 63 plays sample 6 (soft), from 64 sample 7 (loud).
  const auto lead = instrument(
      "Lead", {zone({{44, range(0, 63)}, {53, 6}}), zone({{44, range(64, 127)}, {53, 7}})});
  // The tests reach presets by position, so the order of the calls below matters: Drums is 0,
  // Split 1 and Piano 2.
  auto preset = [&](const std::string& name, int bank, int program, std::vector<Zone> zones) {
    Preset p;
    p.name = named(name);
    p.bank = std::uint16_t(bank);
    p.program = std::uint16_t(program);
    p.zones = std::move(zones);
    font.presets.push_back(p);
  };
  preset("Drums", 128, 0, {zone({{41, kit}})});
  preset("Split", 0, 5,
         {zone({{43, range(0, 59)}, {41, low}}), zone({{43, range(60, 127)}, {41, high}})});
  preset("Piano", 0, 0, {zone({{41, piano}})});
  preset("Unplayed", 0, 7, {zone({{41, high}})});
  preset("Lead", 0, 9, {zone({{41, lead}})});
  return font;
}

// A Standard MIDI File of format 1 with the given track bodies (events with their delta times).
std::string midi(const std::vector<std::string>& tracks) {
  // The length 10 keeps the zero bytes: the id, a header length of 6 and format 1. The track count
  // follows as two bytes, high byte first, and then the division 0x01e0, 480 ticks to a quarter
  // note.
  std::string out("MThd\0\0\0\6\0\1", 10);
  out += char(0);
  out += char(tracks.size());
  out += std::string("\1\xe0", 2);
  for (const std::string& body : tracks) {
    // Adds the end-of-track event with a delta time of 0, so the bodies passed in must leave it
    // out.
    const std::string withEnd = body + std::string("\0\xff\x2f\0", 4);
    out += "MTrk";
    // The chunk length is big-endian and counts the end event: a body of 8 bytes gives 0, 0, 0,
    // 12.
    for (int shift : {24, 16, 8, 0}) out += char(withEnd.size() >> shift & 0xff);
    out += withEnd;
  }
  return out;
}
// Takes ints so that status bytes such as 0x90 need no casts, and keeps zero bytes, which a string
// literal would stop at.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

// The names of a font's presets, instruments and samples, and what each preset plays, followed
// through the renumbered indices.
std::set<std::string> presetNames(const SoundFont& font) {
  std::set<std::string> out;
  for (const Preset& p : font.presets) out.insert(text(p.name));
  return out;
}
std::set<std::string> sampleNames(const SoundFont& font) {
  std::set<std::string> out;
  for (const Sample& s : font.samples) out.insert(text(s.name));
  return out;
}

// Comparing two writings would miss something that writing itself drops, so the fields read back
// are also checked against the font built in memory.
TEST(SoundfontCut, AWrittenFontReadsBackAsItWas) {
  const SoundFont font = tinyFont();
  const std::string written = soundfont::serialize(font);
  const SoundFont read = soundfont::parse(written);
  EXPECT_EQ(soundfont::serialize(read), written);
  ASSERT_EQ(read.presets.size(), font.presets.size());
  EXPECT_EQ(text(read.presets[1].name), "Split");
  EXPECT_EQ(read.presets[1].zones[1].generators[0].amount, range(60, 127));
  ASSERT_EQ(read.samples.size(), font.samples.size());
  EXPECT_EQ(read.samples[4].loopEnd, font.samples[4].loopEnd);
  EXPECT_EQ(read.smpl, font.smpl);
  EXPECT_EQ(read.info, font.info);
}

TEST(SoundfontCut, ABrokenFileIsRefused) {
  const std::string good = soundfont::serialize(tinyFont());
  EXPECT_THROW(soundfont::parse(good.substr(0, good.size() - 10)), std::runtime_error);
  EXPECT_THROW(soundfont::parse("RIFF\4\0\0\0WAVE"), std::runtime_error);
  SoundFont wrong = tinyFont();
  // The font has five instruments, 0 to 4. The font is built afresh before the next case, so that
  // each carries a single fault.
  wrong.presets[0].zones[0].generators[0].amount = 99;  // no such instrument
  EXPECT_THROW(soundfont::parse(soundfont::serialize(wrong)), std::runtime_error);
  wrong = tinyFont();
  wrong.samples[2].end = 1u << 30;  // past the sample data
  EXPECT_THROW(soundfont::parse(soundfont::serialize(wrong)), std::runtime_error);
}

// Checks what is gathered from a track: for each choice of bank, program and drums or not, the key
// and velocity pairs struck under it. The cut later picks zones by these pairs.
TEST(SoundfontCut, TheTracksTellEachChannelsProgramsAndNotes) {
  struct Case {
    const char* what;
    std::string track;
    soundfont::TrackUse expected;
  };
  // In the second case 0x91 holds for the following events too, so 71 with velocity 0 is left out
  // while 70 and 72 count. In the third, note 50 still sounds in bank 0 although bank 8 was
  // selected before it; the program change to 5 makes the bank count for note 51. Channel 10 stays
  // in bank 128 despite its own bank select, and the text event is skipped. In the last, note 40
  // is listed under both programs 0 and 5.
  const std::vector<Case> cases{
      {"a note before any program change plays the reset program",
       midi({bytes({0, 0x90, 60, 100, 10, 0x80, 60, 0, 0, 0xc0, 5, 0, 0x90, 40, 90})}),
       {{Choice{0, 0, false}, {{60, 100}}}, {Choice{0, 5, false}, {{40, 90}}}}},
      {"running status, and a note-on of velocity 0 is a note-off",
       midi({bytes({0, 0xc1, 9, 0, 0x91, 70, 30, 5, 71, 0, 5, 72, 80})}),
       {{Choice{0, 9, false}, {{70, 30}, {72, 80}}}}},
      {"a bank select counts at the next program change; channel 10 is drums in bank 128",
       midi({bytes({0, 0xb2, 0,    8,  0, 0x92, 50, 60,  0, 0xc2, 5,    0, 0x92, 51, 60, 0, 0xb9, 0,
                    8, 0,    0xc9, 25, 0, 0x99, 36, 100, 0, 0xff, 0x01, 2, 'h',  'i'})}),
       {{Choice{0, 0, false}, {{50, 60}}},
        {Choice{8, 5, false}, {{51, 60}}},
        {Choice{128, 25, true}, {{36, 100}}}}},
      {"a channel spread over two tracks plays every note through every program it selects",
       midi({bytes({0, 0xc0, 5}), bytes({0, 0x90, 40, 100})}),
       {{Choice{0, 0, false}, {{40, 100}}}, {Choice{0, 5, false}, {{40, 100}}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(soundfont::trackUse(c.track), c.expected) << c.what;

  EXPECT_THROW(soundfont::trackUse(midi({bytes({0, 0xf0, 3, 0x7e, 0x7f, 0xf7})})),
               std::runtime_error)
      << "a system-exclusive message the cut cannot follow";
  // The track holds 8 bytes, a 4-byte note and the 4-byte end event. Dropping 6 leaves 2 while the
  // chunk still announces 8.
  const std::string whole = midi({bytes({0, 0x90, 60, 100})});
  EXPECT_THROW(soundfont::trackUse(whole.substr(0, whole.size() - 6)), std::runtime_error);
  EXPECT_THROW(soundfont::trackUse("MThd"), std::runtime_error);
}

// The cut must keep the preset the synth would really play, so the fallbacks have to agree. Choice
// 8:5 falls back to the same program in bank 0, 0:33 to program 0 of bank 0, and drum program 25
// to 128:0.
TEST(SoundfontCut, AProgramTheFontLacksIsFoundAsFluidSynthFindsIt) {
  const SoundFont font = tinyFont();
  struct Case {
    Choice choice;
    const char* found;
  };
  for (const Case& c : std::vector<Case>{{{0, 5, false}, "Split"},
                                         {{8, 5, false}, "Split"},
                                         {{0, 33, false}, "Piano"},
                                         {{128, 25, true}, "Drums"},
                                         {{128, 0, true}, "Drums"}}) {
    const int found = soundfont::findPreset(font, c.choice);
    ASSERT_GE(found, 0) << c.found;
    EXPECT_EQ(text(font.presets[std::size_t(found)].name), c.found);
  }
  SoundFont noPiano = tinyFont();
  // Position 2 is the piano. Without 0:0 the last fallback is gone, and the answer is -1 rather
  // than some other preset.
  noPiano.presets.erase(noPiano.presets.begin() + 2);
  EXPECT_EQ(soundfont::findPreset(noPiano, {0, 33, false}), -1);
}

TEST(SoundfontCut, OnlyWhatTheNotesReachIsKept) {
  const SoundFont font = tinyFont();
  // Piano before any program change, the split's low half, the lead softly, two drum notes.
  const auto use = soundfont::trackUse(
      midi({bytes({0, 0x90, 60, 100, 0, 0xc0, 5, 0, 0x90, 40, 100, 0, 0xc1, 9, 0, 0x91, 60, 20}),
            bytes({0, 0x99, 36, 100, 0, 0x99, 38, 100})}));
  // Going through the file form puts the renumbered indices under the parser's own checks, which
  // refuse a link to an instrument that isn't there.
  const SoundFont cut = soundfont::parse(soundfont::serialize(soundfont::cut(font, use)));
  EXPECT_EQ(presetNames(cut), (std::set<std::string>{"Piano", "Split", "Lead", "Drums"}));
  // Key 40 is below the split at 60, velocity 20 is in the lead's soft half, and drum key 40 is
  // not struck, so "high", "loud" and "unused" drop out.
  EXPECT_EQ(sampleNames(cut), (std::set<std::string>{"piano", "low", "kick", "snare", "soft"}));
  for (const Preset& p : cut.presets) {
    const Preset& was =
        font.presets[std::size_t(soundfont::findPreset(font, {p.bank, p.program, p.bank == 128}))];
    // The lookup may fall back to another preset, so a bank or program changed by the cut shows up
    // here as a mismatch.
    EXPECT_EQ(p.bank, was.bank);
    EXPECT_EQ(p.program, was.program);
    // Follow every zone down to its sample: the same names, and the same sample points.
    for (const Zone& z : p.zones) {
      // at() throws on an index past the end, and also on a negative target, which becomes a huge
      // number when cast.
      const Instrument& instrument = cut.instruments.at(std::size_t(soundfont::zoneTarget(z, 41)));
      for (const Zone& iz : instrument.zones) {
        const int s = soundfont::zoneTarget(iz, 53);
        // A zone with no sample link gives a negative target; in this font that is the piano's
        // global zone, whose one generator is the volume.
        if (s < 0) {
          EXPECT_EQ(iz.generators.front().oper, 48) << "the global zone stays as it was";
          continue;
        }
        const Sample& sample = cut.samples.at(std::size_t(s));
        // The cut renumbers samples, so the original is found by name, which works because the
        // tiny font's names are all different.
        const Sample* original = nullptr;
        for (const Sample& o : font.samples)
          if (text(o.name) == text(sample.name)) original = &o;
        ASSERT_NE(original, nullptr);
        // Samples may move within the data, so positions are compared relative to each sample's
        // own start.
        EXPECT_EQ(sample.loopStart - sample.start, original->loopStart - original->start);
        EXPECT_EQ(sample.end - sample.start, original->end - original->start);
        // Two bytes to a point, with the 46 points of padding included: 66 points, or 132 bytes,
        // for each sample.
        EXPECT_TRUE(std::equal(cut.smpl.begin() + sample.start * 2,
                               cut.smpl.begin() + (sample.end + 46) * 2,
                               font.smpl.begin() + original->start * 2))
            << text(sample.name);
      }
    }
  }
  // The piano keeps its global zone; the split keeps only its low zone, the kit its two keys,
  // the lead its soft zone.
  std::map<std::string, std::size_t> zones;
  // The map is compared whole, so an instrument that should have gone, such as High, would fail it
  // as an extra entry.
  for (const Instrument& i : cut.instruments) zones[text(i.name)] = i.zones.size();
  EXPECT_EQ(zones, (std::map<std::string, std::size_t>{
                       {"Piano", 2}, {"Low", 1}, {"Kit", 2}, {"Lead", 1}}));
  // Without the zones' cut, every zone of every kept preset and instrument stays.
  const SoundFont whole = soundfont::cut(font, use, {.onlyPlayedZones = false});
  // The unplayed preset is still dropped, yet all eight samples return: "high" by the split's
  // upper zone, "unused" by the kit and "loud" by the lead.
  EXPECT_EQ(presetNames(whole), presetNames(cut));
  EXPECT_EQ(sampleNames(whole), (std::set<std::string>{"piano", "low", "high", "kick", "snare",
                                                       "unused", "soft", "loud"}));
}

#ifdef GRENDARA_HAVE_FLUIDSYNTH

// Renders a track offline through two soundfonts side by side, block by block, and counts the
// sample values that differ and the largest difference.
struct Difference {
  bool loaded = true, inStep = true;  // both fonts loaded; both players ended together
  // Frames count stereo pairs while differing counts single values, so there are two values to a
  // frame.
  long frames = 0, differing = 0;
  float largest = 0;
};

// Each font gets its own synth and player under shared settings, and both advance by the same
// block before they are compared.
Difference renderBoth(const std::string& first, const std::string& second,
                      const std::string& track) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
  // The player's clock follows the samples rendered, not real time, so rendering faster than real
  // time leaves the notes in their places.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synths[2] = {new_fluid_synth(settings), new_fluid_synth(settings)};
  fluid_player_t* players[2] = {};
  Difference d;
  const std::string* fonts[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    if (fluid_synth_sfload(synths[i], fonts[i]->c_str(), 1) == FLUID_FAILED) d.loaded = false;
    players[i] = new_fluid_player(synths[i]);
    fluid_player_add(players[i], track.c_str());
    fluid_player_play(players[i]);
  }
  constexpr int kBlock = 1024;
  // Interleaved stereo: left goes to the even places and right to the odd ones, so each buffer
  // holds twice the block's frames.
  std::vector<float> out[2] = {std::vector<float>(kBlock * 2), std::vector<float>(kBlock * 2)};
  // The track, then three seconds of its last notes dying away.
  long tail = 3 * 44100;
  // The tail shrinks only once the first player has stopped: 132300 frames in blocks of 1024 take
  // 130 blocks.
  while (tail > 0) {
    for (int i = 0; i < 2; ++i)
      fluid_synth_write_float(synths[i], kBlock, out[i].data(), 0, 2, out[i].data(), 1, 2);
    // Compares bits, not values, so even 0.0 against -0.0 counts as a difference, though it leaves
    // the largest at 0.
    for (std::size_t k = 0; k < out[0].size(); ++k)
      if (std::memcmp(&out[0][k], &out[1][k], sizeof(float)) != 0) {
        ++d.differing;
        d.largest = std::max(d.largest, std::abs(out[0][k] - out[1][k]));
      }
    d.frames += kBlock;
    if (fluid_player_get_status(players[0]) != FLUID_PLAYER_PLAYING) tail -= kBlock;
    // Checked after every block and never set back, so stopping even one block apart is recorded.
    if (fluid_player_get_status(players[0]) != fluid_player_get_status(players[1]))
      d.inStep = false;
  }
  // A player uses its synth and a synth its settings, so they are freed in that order.
  for (int i = 0; i < 2; ++i) {
    delete_fluid_player(players[i]);
    delete_fluid_synth(synths[i]);
  }
  delete_fluid_settings(settings);
  return d;
}

class SoundfontCutRender : public testing::TempDirTest {};

TEST_F(SoundfontCutRender, TheCutFontPlaysEveryTrackToTheSameSamples) {
  if (!std::filesystem::exists(GRENDARA_SOUNDFONT)) GTEST_SKIP() << "no " GRENDARA_SOUNDFONT;
  std::vector<std::string> tracks;
  soundfont::TrackUse use;
  // The uses of the tracks are merged into one, since a single cut font has to serve them all.
  for (const auto& entry : std::filesystem::directory_iterator(GRENDARA_MUSIC_DIR)) {
    if (entry.path().extension() != ".mid") continue;
    tracks.push_back(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string midiBytes((std::istreambuf_iterator<char>(in)), {});
    soundfont::merge(use, soundfont::trackUse(midiBytes));
  }
  // Stops here if the folder holds anything but the four tracks; with none found, the render loop
  // would check nothing.
  ASSERT_EQ(tracks.size(), 4u);
  const SoundFont full = soundfont::readFile(GRENDARA_SOUNDFONT);
  const std::string cutPath = path("cut.sf2");
  soundfont::writeFile(cutPath, soundfont::cut(full, use));
  // A cut that kept everything would also sound the same, so the size shows that something was
  // really left out.
  EXPECT_LT(std::filesystem::file_size(cutPath),
            std::filesystem::file_size(GRENDARA_SOUNDFONT) / 3);
  // A null handler silences that log level. The handlers are shared by the whole process, so they
  // are set before the threads start.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  // The four tracks render at once, each on a thread of its own.
  std::vector<Difference> differences(tracks.size());
  std::vector<std::thread> threads;
  // Each thread writes only its own element of a vector already at full size, so no lock is
  // needed. The index is captured by value because the loop goes on changing it; the rest is by
  // reference and outlives the joins below.
  for (std::size_t t = 0; t < tracks.size(); ++t)
    threads.emplace_back(
        [&, t] { differences[t] = renderBoth(GRENDARA_SOUNDFONT, cutPath, tracks[t]); });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const Difference& d = differences[t];
    EXPECT_TRUE(d.loaded) << tracks[t];
    EXPECT_TRUE(d.inStep) << tracks[t];
    // Rules out a match between two silences: a track that never started would give just the tail,
    // 130 * 1024 = 133120 frames, well short of 441000.
    EXPECT_GT(d.frames, 44100 * 10) << tracks[t];
    EXPECT_EQ(d.differing, 0) << tracks[t] << ": " << d.differing << " of " << d.frames * 2
                              << " sample values differ, by up to " << d.largest;
  }
}

#endif

}  // namespace
}  // namespace grendara
