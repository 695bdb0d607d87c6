// Reading a Standard MIDI File's channel messages: program changes, bank
// selects and notes, channel by channel.
#include "track_use.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace grendara::soundfont {
namespace {

constexpr int kDrumChannel = 9;  // channel 10, counted from 1

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("not a sound Standard MIDI File: " + what);
}

struct Message {
  int status = 0, data1 = 0, data2 = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  int byte() {
    if (done()) fail("a track cut short");
    return std::uint8_t(bytes_[at_++]);
  }
  std::uint32_t number(int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | std::uint32_t(byte());
    return v;
  }
  std::uint32_t variable() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int b = byte();
      v = v << 7 | std::uint32_t(b & 0x7f);
      if (!(b & 0x80)) return v;
    }
    fail("a variable-length number over four bytes");
  }
  std::string_view take(std::size_t n) {
    if (n > bytes_.size() - at_) fail("a chunk runs past the end");
    const std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

TrackUse trackUse(const std::string& bytes) {
  Reader file(bytes);
  if (file.take(4) != "MThd") fail("no MThd header");
  const std::uint32_t headerSize = file.number(4);
  if (headerSize < 6) fail("a short header");
  Reader header(file.take(headerSize));
  const std::uint32_t format = header.number(2), trackCount = header.number(2);
  if (format > 1) fail("format 2 (separate songs)");

  // Each channel's messages, with the tracks they came from.
  struct Channel {
    std::vector<Message> messages;
    std::set<int> tracks;
  };
  std::vector<Channel> channels(16);
  for (std::uint32_t t = 0; t < trackCount; ++t) {
    if (file.done()) fail("fewer tracks than the header says");
    const std::string id(file.take(4));
    const std::string_view body = file.take(file.number(4));
    if (id != "MTrk") continue;  // an unknown chunk is skipped
    Reader in(body);
    int running = 0;
    while (!in.done()) {
      in.variable();
      int status = in.byte(), first = -1;
      if (status == 0xff) {
        in.byte();
        in.take(in.variable());
        continue;
      }
      // FluidSynth acts on some system-exclusive messages (a reset, a drum part), which the cut
      // would have to follow: a track carrying one is refused.
      if (status == 0xf0 || status == 0xf7) fail("a system-exclusive message");
      if (status < 0x80) {
        if (!running) fail("running status with nothing before it");
        first = status;
        status = running;
      } else if (status >= 0xf0) {
        fail("a system message in a track");
      }
      running = status;
      const int kind = status >> 4;
      Message m{status, first < 0 ? in.byte() : first, 0};
      if (kind != 0xc && kind != 0xd) m.data2 = in.byte();
      Channel& channel = channels[std::size_t(status & 0x0f)];
      channel.messages.push_back(m);
      if (kind == 0x9 || kind == 0xb || kind == 0xc) channel.tracks.insert(int(t));
    }
  }

  TrackUse use;
  for (int c = 0; c < 16; ++c) {
    const Channel& channel = channels[std::size_t(c)];
    const bool drums = c == kDrumChannel;
    auto choice = [&](int bank, int program) { return Choice{drums ? 128 : bank, program, drums}; };
    if (channel.tracks.size() <= 1) {
      // One track holds the channel: its messages come in the order the player sends them.
      int bank = 0;
      Choice current = choice(0, 0);
      for (const Message& m : channel.messages) {
        const int kind = m.status >> 4;
        if (kind == 0xb && m.data1 == 0) bank = m.data2;
        if (kind == 0xc) {
          current = choice(bank, m.data1);
          use[current];
        }
        if (kind == 0x9 && m.data2 > 0) use[current].insert({m.data1, m.data2});
      }
    } else {
      // Messages of several tracks interleave as the player's timing has it: every note may
      // sound through every program the channel ever selects, with any bank it ever selects.
      std::set<int> banks{0}, programs{0};
      std::set<std::pair<int, int>> notes;
      for (const Message& m : channel.messages) {
        const int kind = m.status >> 4;
        if (kind == 0xb && m.data1 == 0) banks.insert(m.data2);
        if (kind == 0xc) programs.insert(m.data1);
        if (kind == 0x9 && m.data2 > 0) notes.insert({m.data1, m.data2});
      }
      for (int bank : banks)
        for (int program : programs) use[choice(bank, program)].insert(notes.begin(), notes.end());
    }
  }
  return use;
}

void merge(TrackUse& into, const TrackUse& from) {
  for (const auto& [choice, notes] : from) into[choice].insert(notes.begin(), notes.end());
}

}  // namespace grendara::soundfont
