// Reading and writing SoundFont 2 files: RIFF "sfbk" with the lists INFO,
// sdta (smpl, sm24) and pdta (the nine tables of presets, instruments and
// samples, each ending in a terminal record).
#include "soundfont.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace grendara::soundfont {
namespace {

// Throws std::runtime_error and never returns, so callers can go on as if the check had passed:
// table() dereferences its iterator right after the test for a missing id. readFile catches the
// error to put the path in front.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("not a sound SoundFont 2 file: " + what);
}

// Little-endian read with no bounds check: the caller must have made sure that four bytes exist at
// `at`. Each byte goes through uint8_t first because char may be signed, and a byte such as 0x80
// would otherwise spread its sign over the higher bits.
std::uint32_t u32(std::string_view s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t u16(std::string_view s, std::size_t at) {
  return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}
// Copies all 20 bytes as they stand, padding included. A name that fills the field has no closing
// zero, so it can't be treated as a C string.
Name name(std::string_view s, std::size_t at) {
  Name n;
  std::memcpy(n.data(), s.data() + at, n.size());
  return n;
}

// The chunks of one RIFF list body, by their four-character ids.
std::map<std::string, std::string_view> chunks(std::string_view body, const std::string& list) {
  // The views point into `body` and copy nothing, so they are valid only as long as the bytes they
  // were cut from.
  std::map<std::string, std::string_view> found;
  std::size_t at = 0;
  while (at < body.size()) {
    if (body.size() - at < 8) fail("a chunk cut short in " + list);
    const std::string id(body.substr(at, 4));
    const std::uint32_t size = u32(body, at + 4);
    // The 8 header bytes are known to be there by now, so the subtraction can't wrap below zero.
    if (size > body.size() - at - 8) fail("chunk " + id + " runs past the end of " + list);
    // emplace leaves an existing entry alone, so of two chunks with the same id the first one
    // counts.
    found.emplace(id, body.substr(at + 8, size));
    // A chunk of odd size is followed by a pad byte that its size leaves out: size 5 moves on by
    // 14. If the pad is missing at the very end, `at` lands one past the body and the loop still
    // stops.
    at += 8 + size + (size & 1);
  }
  return found;
}

// Gives the table's raw bytes once they are a whole number of records and at least one. Since the
// terminal record is counted, the loops in parse can use `p + 1 < count` without an empty table to
// worry about.
std::string_view table(const std::map<std::string, std::string_view>& pdta, const char* id,
                       std::size_t record) {
  const auto it = pdta.find(id);
  if (it == pdta.end()) fail(std::string("no ") + id + " table");
  if (it->second.size() % record != 0 || it->second.size() / record < 1)
    fail(std::string("table ") + id + " has a bad size");
  return it->second;
}

// The zones of presets or instruments: bags from `bags`, cut into generator and modulator runs.
std::vector<Zone> zones(std::string_view bag, std::string_view mod, std::string_view gen,
                        std::size_t first, std::size_t last, const char* what) {
  const std::size_t bags = bag.size() / 4, mods = mod.size() / 10, gens = gen.size() / 4;
  // `last` must itself be a record, since each zone's end is read from the bag after it. Equal
  // indices are fine and give no zones.
  if (first > last || last >= bags) fail(std::string("bag indices out of order in ") + what);
  std::vector<Zone> out;
  for (std::size_t b = first; b < last; ++b) {
    // A bag holds the index of its first generator and of its first modulator; the next bag's
    // indices end the runs. With generator indices 0, 3 and 5 in three bags, the first zone gets
    // generators 0 to 2 and the second gets 3 and 4.
    const std::size_t g0 = u16(bag, b * 4), m0 = u16(bag, b * 4 + 2);
    const std::size_t g1 = u16(bag, b * 4 + 4), m1 = u16(bag, b * 4 + 6);
    if (g0 > g1 || g1 >= gens || m0 > m1 || m1 >= mods)
      fail(std::string("generator or modulator indices out of order in ") + what);
    Zone zone;
    for (std::size_t g = g0; g < g1; ++g)
      zone.generators.push_back({u16(gen, g * 4), u16(gen, g * 4 + 2)});
    for (std::size_t m = m0; m < m1; ++m) {
      std::array<std::uint8_t, 10> bytes;
      std::memcpy(bytes.data(), mod.data() + m * 10, 10);
      zone.modulators.push_back(bytes);
    }
    out.push_back(std::move(zone));
  }
  return out;
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}
void putName(std::string& out, const Name& n) {
  out.append(n.data(), n.size());
}
// The rest of the field stays zero. The text must fit in the 20 bytes, as nothing checks its
// length.
Name terminal(const char* text) {
  Name n{};
  std::memcpy(n.data(), text, std::strlen(text));
  return n;
}

// The size field holds the body's length without the pad byte. When the result is nested in
// another chunk, its pad does count towards the outer size.
std::string chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  put32(out, std::uint32_t(body.size()));
  out += body;
  if (body.size() & 1) out.push_back('\0');
  return out;
}

// The bag, modulator and generator tables of a run of zone lists, each with its terminal record.
struct ZoneTables {
  std::string bag, mod, gen;
  std::size_t bags = 0, mods = 0, gens = 0;
  void add(const Zone& zone) {
    // The running totals are the indices at which this zone's runs begin, so they are written
    // before its generators and modulators raise them. Zones of 3 and 2 generators give bags
    // starting at 0 and 3, and finish() adds the closing 5.
    put16(bag, std::uint16_t(gens));
    put16(bag, std::uint16_t(mods));
    ++bags;
    for (const Generator& g : zone.generators) {
      put16(gen, g.oper);
      put16(gen, g.amount);
      ++gens;
    }
    for (const auto& m : zone.modulators) {
      mod.append(reinterpret_cast<const char*>(m.data()), m.size());
      ++mods;
    }
  }
  // Call once, after the last add(): the terminal bag carries the totals, which is what ends the
  // last zone's runs.
  void finish() {
    put16(bag, std::uint16_t(gens));
    put16(bag, std::uint16_t(mods));
    mod.append(10, '\0');
    gen.append(4, '\0');
    // Indices are stored in 16 bits and were narrowed as they were written. Checking the totals
    // here throws before serialize can return tables with wrapped indices.
    if (bags > 0xffff || gens > 0xffff || mods > 0xffff) throw std::runtime_error("too many zones");
  }
};

}  // namespace

// Works on views into `bytes` and copies what it keeps, so the result doesn't depend on the input
// string. The sample data is loaded before the sample headers, which are checked against its
// length, and zone targets are checked last, when the instruments and samples are all known.
SoundFont parse(const std::string& bytes) {
  const std::string_view file(bytes);
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "sfbk")
    fail("no RIFF sfbk header");
  // This size counts from byte 8, so it includes the four bytes of "sfbk". Bytes beyond the RIFF
  // chunk are ignored.
  const std::uint32_t riffSize = u32(file, 4);
  if (riffSize < 4 || riffSize > file.size() - 8) fail("the RIFF chunk runs past the end");
  // The top level holds LIST chunks told apart by their form type.
  std::map<std::string, std::string_view> lists;
  std::size_t at = 12;
  const std::size_t end = 8 + riffSize;
  while (at < end) {
    if (end - at < 12) fail("a list cut short");
    const std::uint32_t size = u32(file, at + 4);
    if (file.substr(at, 4) != "LIST" || size < 4 || size > end - at - 8) fail("a bad list");
    // A list's size includes its four-byte form type, so a size of 100 leaves a body of 96 bytes
    // starting 12 past the list's start.
    lists.emplace(std::string(file.substr(at + 8, 4)), file.substr(at + 12, size - 4));
    at += 8 + size + (size & 1);
  }
  for (const char* need : {"INFO", "sdta", "pdta"})
    if (!lists.count(need)) fail(std::string("no ") + need + " list");

  SoundFont font;
  font.info = std::string(lists["INFO"]);
  const auto sdta = chunks(lists["sdta"], "sdta");
  if (auto it = sdta.find("smpl"); it != sdta.end())
    font.smpl.assign(it->second.begin(), it->second.end());
  if (font.smpl.size() % 2) fail("smpl has an odd size");
  if (auto it = sdta.find("sm24"); it != sdta.end()) {
    font.sm24.assign(it->second.begin(), it->second.end());
    // A sm24 of the wrong size is to be ignored, as a player does.
    const std::size_t points = font.smpl.size() / 2;
    // The second size allows for a pad byte counted in the chunk: 5 points may come with 5 or 6
    // bytes.
    if (font.sm24.size() != points && font.sm24.size() != points + (points & 1)) font.sm24.clear();
  }

  const auto pdta = chunks(lists["pdta"], "pdta");
  const auto phdr = table(pdta, "phdr", 38), pbag = table(pdta, "pbag", 4),
             pmod = table(pdta, "pmod", 10), pgen = table(pdta, "pgen", 4),
             inst = table(pdta, "inst", 22), ibag = table(pdta, "ibag", 4),
             imod = table(pdta, "imod", 10), igen = table(pdta, "igen", 4),
             shdr = table(pdta, "shdr", 46);
  // The last record is the terminal one and makes no preset: 114 bytes are three records and two
  // presets.
  for (std::size_t p = 0; p + 1 < phdr.size() / 38; ++p) {
    const std::size_t r = p * 38;
    Preset preset;
    preset.name = name(phdr, r);
    preset.program = u16(phdr, r + 20);
    preset.bank = u16(phdr, r + 22);
    preset.library = u32(phdr, r + 26);
    preset.genre = u32(phdr, r + 30);
    preset.morphology = u32(phdr, r + 34);
    // The preset's zones end where the next record's begin; for the last preset that next record
    // is the terminal one.
    preset.zones = zones(pbag, pmod, pgen, u16(phdr, r + 24), u16(phdr, r + 38 + 24), "presets");
    font.presets.push_back(std::move(preset));
  }
  for (std::size_t i = 0; i + 1 < inst.size() / 22; ++i) {
    const std::size_t r = i * 22;
    Instrument instrument;
    instrument.name = name(inst, r);
    instrument.zones =
        zones(ibag, imod, igen, u16(inst, r + 20), u16(inst, r + 22 + 20), "instruments");
    font.instruments.push_back(std::move(instrument));
  }
  const std::size_t points = font.smpl.size() / 2;
  for (std::size_t s = 0; s + 1 < shdr.size() / 46; ++s) {
    const std::size_t r = s * 46;
    Sample sample;
    sample.name = name(shdr, r);
    sample.start = u32(shdr, r + 20);
    sample.end = u32(shdr, r + 24);
    sample.loopStart = u32(shdr, r + 28);
    sample.loopEnd = u32(shdr, r + 32);
    sample.rate = u32(shdr, r + 36);
    sample.pitch = std::uint8_t(shdr[r + 40]);
    sample.correction = std::int8_t(shdr[r + 41]);
    sample.link = u16(shdr, r + 42);
    sample.type = u16(shdr, r + 44);
    if (sample.type & 0x8000) fail("a sample in ROM");
    // `end` is one past the last point, so it may equal the number of points.
    if (sample.start > sample.end || sample.end > points) fail("a sample outside smpl");
    font.samples.push_back(sample);
  }
  // Every zone's instrument or sample must be there.
  for (const Preset& p : font.presets)
    for (const Zone& z : p.zones)
      if (zoneTarget(z, kInstrument) >= int(font.instruments.size()))
        fail("a preset names no instrument");
  // cut() indexes instruments and samples by these targets without a check of its own. The cast to
  // int matters in both loops: compared with an unsigned size, the -1 of a global zone would turn
  // into a huge number and be refused.
  for (const Instrument& i : font.instruments)
    for (const Zone& z : i.zones)
      if (zoneTarget(z, kSampleId) >= int(font.samples.size()))
        fail("an instrument names no sample");
  return font;
}

std::string serialize(const SoundFont& font) {
  std::string sdta = "sdta";
  sdta += chunk("smpl", std::string(font.smpl.begin(), font.smpl.end()));
  if (!font.sm24.empty()) sdta += chunk("sm24", std::string(font.sm24.begin(), font.sm24.end()));

  std::string phdr, inst, shdr;
  ZoneTables presetTables, instrumentTables;
  for (const Preset& p : font.presets) {
    putName(phdr, p.name);
    put16(phdr, p.program);
    put16(phdr, p.bank);
    // The number of zones written so far is this preset's first bag, so it has to be stored before
    // its own zones are added.
    put16(phdr, std::uint16_t(presetTables.bags));
    put32(phdr, p.library);
    put32(phdr, p.genre);
    put32(phdr, p.morphology);
    for (const Zone& z : p.zones) presetTables.add(z);
  }
  putName(phdr, terminal("EOP"));
  put16(phdr, 0);
  put16(phdr, 0);
  // Closes the last preset's run of zones, as parse takes each end from the following record.
  put16(phdr, std::uint16_t(presetTables.bags));
  phdr.append(12, '\0');
  presetTables.finish();
  for (const Instrument& i : font.instruments) {
    putName(inst, i.name);
    put16(inst, std::uint16_t(instrumentTables.bags));
    for (const Zone& z : i.zones) instrumentTables.add(z);
  }
  putName(inst, terminal("EOI"));
  put16(inst, std::uint16_t(instrumentTables.bags));
  instrumentTables.finish();
  for (const Sample& s : font.samples) {
    putName(shdr, s.name);
    put32(shdr, s.start);
    put32(shdr, s.end);
    put32(shdr, s.loopStart);
    put32(shdr, s.loopEnd);
    put32(shdr, s.rate);
    shdr.push_back(char(s.pitch));
    shdr.push_back(char(s.correction));
    put16(shdr, s.link);
    put16(shdr, s.type);
  }
  putName(shdr, terminal("EOS"));
  // Fills the terminal record up to the 46 bytes of a sample header after its 20-byte name.
  shdr.append(26, '\0');

  std::string pdta = "pdta";
  pdta += chunk("phdr", phdr) + chunk("pbag", presetTables.bag) + chunk("pmod", presetTables.mod) +
          chunk("pgen", presetTables.gen) + chunk("inst", inst) +
          chunk("ibag", instrumentTables.bag) + chunk("imod", instrumentTables.mod) +
          chunk("igen", instrumentTables.gen) + chunk("shdr", shdr);
  return chunk("RIFF", "sfbk" + chunk("LIST", "INFO" + font.info) + chunk("LIST", sdta) +
                           chunk("LIST", pdta));
}

SoundFont readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only parsing is wrapped, since the error for an unreadable file already names the path.
  try {
    return parse(bytes.str());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

void writeFile(const std::string& path, const SoundFont& font) {
  // Serializing comes before opening, so if it throws, a file already at this path hasn't been
  // truncated.
  const std::string bytes = serialize(font);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so a failure at that point shows in the test below;
  // the destructor would drop it silently.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The first generator with this number decides. An amount of 0x3C24 gives low 0x24 = 36 and high
// 0x3C = 60.
Range zoneRange(const Zone& zone, std::uint16_t oper) {
  for (const Generator& g : zone.generators)
    if (g.oper == oper) return {g.amount & 0xff, g.amount >> 8};
  return {};
}

// Looks at the last generator alone, which is what lets cut() renumber a target by writing to
// generators.back(). Amounts run from 0 to 65535, so none can be mistaken for -1.
int zoneTarget(const Zone& zone, std::uint16_t oper) {
  if (zone.generators.empty() || zone.generators.back().oper != oper) return -1;
  return zone.generators.back().amount;
}

}  // namespace grendara::soundfont
