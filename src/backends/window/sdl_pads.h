// The gamepads plugged in, through SDL's game controller API: each one opened
// as it comes, closed as it goes, its buttons and left stick followed by their
// events and turned into the game's keys by the platform's one pad table.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/gamepad_map.h"

namespace grendara {

class SdlPads {
 public:
  // Starts SDL's game controllers; without them the window plays on keys alone.
  SdlPads();
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Takes in a controller event; any other event is left alone.
  void handle(const SDL_Event& event);
  // The keys the pads give by `now` (microseconds of the steady clock).
  std::vector<std::string> keys(std::int64_t now);
  // When a held direction next repeats; nullopt while none is held.
  std::optional<std::int64_t> nextRepeat() const { return keys_.nextRepeat(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    PadState state;
  };
  bool started_ = false;
  std::map<SDL_JoystickID, Pad> pads_;
  GamepadKeys keys_;
};

}  // namespace grendara
