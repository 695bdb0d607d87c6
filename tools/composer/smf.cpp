// The Standard MIDI File writer: events sorted by time and written with
// variable-length delta times, big-endian chunk lengths.
#include "smf.h"

#include <algorithm>
#include <stdexcept>

namespace grendara::composer {
namespace {

// Turns timed music events into the bytes of a Standard MIDI File. The message methods encode
// events and store them through add; chunk later sorts a copy by tick, then by these order values,
// then by insertion, and writes delta times, so callers may add notes in any order. At one tick a
// note-off goes out before a note-on, so a repeated key is not silenced by the release of the note
// before it.
constexpr int kSettingOrder = 0, kNoteOffOrder = 1, kNoteOnOrder = 2;

std::string byte(int value) {
  return std::string(1, static_cast<char>(value & 0xFF));
}

std::string bigEndian(unsigned long value, int bytes) {
  std::string out;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += byte(value >> shift);
  return out;
}

// Seven bits a byte, most significant first; all but the last have the top bit set.
std::string variableLength(unsigned long value) {
  // The lowest seven bits come first and higher groups are put in front: 480 becomes 83 60 in hex,
  // and 0 still yields one byte.
  std::string out = byte(value & 0x7F);
  while (value >>= 7) out.insert(out.begin(), static_cast<char>((value & 0x7F) | 0x80));
  return out;
}

// Hands the value back so it can sit inside a message expression; byte would otherwise mask an
// out-of-range number into a different one.
int checked(int value, int low, int high, const char* what) {
  if (value < low || value > high) throw std::invalid_argument(std::string("bad ") + what);
  return value;
}

std::string meta(int type, const std::string& data) {
  return byte(0xFF) + byte(type) + variableLength(data.size()) + data;
}

}  // namespace

MidiTrack::MidiTrack(const std::string& name) {
  add(0, kSettingOrder, meta(0x03, name));
}

void MidiTrack::add(long tick, int order, std::string bytes) {
  if (tick < 0) throw std::invalid_argument("event before the start");
  // std::sort is not stable, so the running number keeps events of equal tick and order as they
  // were added; the track name stays first.
  events_.push_back({tick, order, static_cast<long>(events_.size()), std::move(bytes)});
}

void MidiTrack::tempo(long tick, long microsPerQuarter) {
  // The tempo event has only three bytes for its microseconds.
  if (microsPerQuarter <= 0 || microsPerQuarter > 0xFFFFFF) throw std::invalid_argument("tempo");
  add(tick, kSettingOrder, meta(0x51, bigEndian(microsPerQuarter, 3)));
}

// The beat unit is stored as a power of two: 4 is written as 2, 8 as 3.
void MidiTrack::timeSignature(long tick, int beatsPerBar, int beatUnit) {
  int power = 0;
  while ((1 << power) < beatUnit) ++power;
  // 24 clocks a metronome click, eight 32nds a quarter.
  add(tick, kSettingOrder, meta(0x58, byte(beatsPerBar) + byte(power) + byte(24) + byte(8)));
}

void MidiTrack::program(long tick, int channel, int program) {
  add(tick, kSettingOrder,
      byte(0xC0 | checked(channel, 0, 15, "channel")) + byte(checked(program, 0, 127, "program")));
}

void MidiTrack::control(long tick, int channel, int controller, int value) {
  add(tick, kSettingOrder,
      byte(0xB0 | checked(channel, 0, 15, "channel")) +
          byte(checked(controller, 0, 127, "controller")) + byte(checked(value, 0, 127, "value")));
}

void MidiTrack::note(long tick, long length, int channel, int key, int velocity) {
  if (length <= 0) throw std::invalid_argument("empty note");
  const int status = checked(channel, 0, 15, "channel");
  checked(key, 0, 127, "key");
  add(tick, kNoteOnOrder,
      byte(0x90 | status) + byte(key) + byte(checked(velocity, 1, 127, "velocity")));
  add(tick + length, kNoteOffOrder, byte(0x80 | status) + byte(key) + byte(64));
}

std::string MidiTrack::chunk(long endTick) const {
  std::vector<Event> sorted = events_;
  std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  std::string body;
  long now = 0;
  for (const Event& e : sorted) {
    // An event exactly at endTick is allowed, so a last note may be released there.
    if (e.tick > endTick) throw std::invalid_argument("event after the end of the track");
    body += variableLength(e.tick - now) + e.bytes;
    now = e.tick;
  }
  // The final delta covers any trailing silence, so all tracks given the same endTick end
  // together.
  body += variableLength(endTick - now) + meta(0x2F, "");
  return "MTrk" + bigEndian(body.size(), 4) + body;
}

std::string midiFile(const std::vector<MidiTrack>& tracks, long endTick) {
  std::string file = "MThd" + bigEndian(6, 4) + bigEndian(1, 2) + bigEndian(tracks.size(), 2) +
                     bigEndian(kTicksPerQuarter, 2);
  for (const MidiTrack& track : tracks) file += track.chunk(endTick);
  return file;
}

}  // namespace grendara::composer
