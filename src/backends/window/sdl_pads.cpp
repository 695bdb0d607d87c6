// SDL's game controllers as the platform's pads: SDL names the buttons and
// axes of the standard layout, whatever pad is plugged in.
#include "backends/window/sdl_pads.h"

#include <algorithm>

namespace grendara {
namespace {

// Follows controllers through SDL's events and reduces them all to one set of keys. handle() opens
// and closes the pads and records buttons and left stick in a state per pad, filed under SDL's
// joystick instance id. keys() then merges those states and passes the result with the time to
// keys_, so events have to be handled first to count. A button outside this table gives nullopt,
// which handle() ignores.
std::optional<PadButton> padButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::b;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::x;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::guide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::leftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::rightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::rightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::dpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::dpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::dpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::dpadRight;
    default:
      return std::nullopt;
  }
}

// An axis from SDL's -32768..32767 to -1..1.
double axisValue(Sint16 value) {
  // Dividing by 32767 makes the far positive end exactly 1; -32768 would come to about -1.00003,
  // so it is held at -1.
  return std::max(-1.0, value / 32767.0);
}

}  // namespace

SdlPads::SdlPads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlPads::~SdlPads() {
  // The controllers are closed while their subsystem is still up, and that is shut down only if
  // its start succeeded.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Every pad there at the start comes this way too.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) break;
      // In the added event `which` is a device index, but the later events carry the instance id,
      // so the id is read from the opened controller and used as the key.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (pads_.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL counts the opens
        break;
      }
      pads_[id].controller = controller;
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto pad = pads_.find(event.cdevice.which);
      if (pad == pads_.end()) break;
      SDL_GameControllerClose(pad->second.controller);
      // The state goes with the entry, so a button held down as the pad is unplugged no longer
      // counts in keys().
      pads_.erase(pad);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = pads_.find(event.cbutton.which);
      const auto button = padButton(event.cbutton.button);
      // A pad that was never opened or is already gone has no entry, and its events are dropped.
      if (pad != pads_.end() && button)
        pad->second.state.set(*button, event.cbutton.state == SDL_PRESSED);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = pads_.find(event.caxis.which);
      if (pad == pads_.end()) break;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad->second.state.stickX = axisValue(event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad->second.state.stickY = axisValue(event.caxis.value);
      break;
    }
    default:
      break;
  }
}

std::vector<std::string> SdlPads::keys(std::int64_t now) {
  PadState all;
  // With no pads the default state is still passed on, so keys_ is updated on each call.
  for (const auto& [id, pad] : pads_) all = combined(all, pad.state);
  return keys_.update(all, now);
}

}  // namespace grendara
