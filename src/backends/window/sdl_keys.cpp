// Reads SDL key events: the keypad by its physical keys (its meaning depends
// on NumLock), the other keys by what the keyboard layout says they are.
#include "backends/window/sdl_keys.h"

namespace grendara {
namespace {

PhysicalKey keypadKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_ENTER:
      return PhysicalKey::keypadEnter;
    case SDL_SCANCODE_KP_2:
      return PhysicalKey::keypad2;
    case SDL_SCANCODE_KP_4:
      return PhysicalKey::keypad4;
    case SDL_SCANCODE_KP_6:
      return PhysicalKey::keypad6;
    case SDL_SCANCODE_KP_8:
      return PhysicalKey::keypad8;
    default:
      return PhysicalKey::other;
  }
}

bool onKeypad(SDL_Scancode scancode) {
  return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

PhysicalKey namedKey(SDL_Keycode keycode) {
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
      return PhysicalKey::enter;
    case SDLK_BACKSPACE:
      return PhysicalKey::backspace;
    case SDLK_ESCAPE:
      return PhysicalKey::escape;
    case SDLK_LEFT:
      return PhysicalKey::left;
    case SDLK_RIGHT:
      return PhysicalKey::right;
    case SDLK_UP:
      return PhysicalKey::up;
    case SDLK_DOWN:
      return PhysicalKey::down;
    case SDLK_F12:
      return PhysicalKey::f12;
    case SDLK_PAUSE:
      return PhysicalKey::pause;
    case SDLK_F1:
      return PhysicalKey::f1;
    case SDLK_F8:
      return PhysicalKey::f8;
    case SDLK_F9:
      return PhysicalKey::f9;
    case SDLK_F10:
      return PhysicalKey::f10;
    default:
      return PhysicalKey::other;
  }
}

// True when the next event waiting is the typed text `digit`.
bool digitTypedNext(char digit) {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
  return next.type == SDL_TEXTINPUT && next.text.text[0] == digit && next.text.text[1] == '\0';
}

char keypadDigit(PhysicalKey key) {
  switch (key) {
    case PhysicalKey::keypad2:
      return '2';
    case PhysicalKey::keypad4:
      return '4';
    case PhysicalKey::keypad6:
      return '6';
    case PhysicalKey::keypad8:
      return '8';
    default:
      return '\0';
  }
}

}  // namespace

KeyDown keyDownFromSdl(const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  KeyDown down;
  // A keypad key never counts as the arrow it may also be labelled with, or
  // NumLock could not keep its digits from arriving twice.
  down.key = onKeypad(scancode) ? keypadKey(scancode) : namedKey(event.keysym.sym);
  down.numLock = (event.keysym.mod & KMOD_NUM) != 0;
  down.alt = (event.keysym.mod & KMOD_ALT) != 0;
  down.repeat = event.repeat != 0;
  // SDL's idea of NumLock can be wrong (it only counts the NumLock presses it
  // saw); the text that follows the key cannot.
  if (const char digit = keypadDigit(down.key)) down.typesText = digitTypedNext(digit);
  return down;
}

}  // namespace grendara
