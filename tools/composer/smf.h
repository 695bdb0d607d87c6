// A small Standard MIDI File writer: named tracks of timed events, written
// as a format 1 file whose first track holds the tempo map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grendara::composer {

// Ticks per quarter note in every file we write.
inline constexpr int kTicksPerQuarter = 480;

class MidiTrack {
 public:
  explicit MidiTrack(const std::string& name);

  void tempo(long tick, long microsPerQuarter);
  void timeSignature(long tick, int beatsPerBar, int beatUnit);
  void program(long tick, int channel, int program);
  void control(long tick, int channel, int controller, int value);
  void note(long tick, long length, int channel, int key, int velocity);

  // The track chunk, its end of track at `endTick`; nothing may sound past it.
  std::string chunk(long endTick) const;

 private:
  struct Event {
    long tick;
    int order;  // at one tick: settings first, then note-offs, then note-ons
    long sequence;
    std::string bytes;
  };
  void add(long tick, int order, std::string bytes);

  std::vector<Event> events_;
};

// The whole file: a format 1 header, then the tracks in the order given.
std::string midiFile(const std::vector<MidiTrack>& tracks, long endTick);

}  // namespace grendara::composer
