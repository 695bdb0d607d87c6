// Keeps the sound libraries from writing to the terminal: without a sound card
// ALSA prints a screenful, and libinstpatch complains through GLib about a
// soundfont it cannot read. The game's own one line says what went wrong.
#pragma once

namespace grendara {

// Hands ALSA's and GLib's messages to handlers that drop them, where those
// libraries are loaded; safe to call more than once.
void quietSoundLibraries();

}  // namespace grendara
