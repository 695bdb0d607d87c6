// The PC's keyboard buffer: room for fifteen keys and no more, so a key held
// down and let go stops at once instead of running on for seconds.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace grendara {

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Adds a key at the end; false, and the key is lost, when the buffer is full.
  bool push(std::string key);
  // The oldest key, taken out of the buffer; empty when none is waiting.
  std::string take();
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace grendara
