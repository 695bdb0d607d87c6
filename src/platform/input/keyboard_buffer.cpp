// The fifteen-key buffer between the real keyboard and the game's reads.
#include "platform/input/keyboard_buffer.h"

#include <utility>

namespace grendara {

bool KeyboardBuffer::push(std::string key) {
  if (keys_.size() >= kCapacity) return false;  // the PC dropped it too, silently here
  keys_.push_back(std::move(key));
  return true;
}

std::string KeyboardBuffer::take() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace grendara
