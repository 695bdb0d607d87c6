// The page's side of the web backend: its clock and the yields to it, the
// canvas, the beep and the music, the browser's storage, the address's
// parameters and what a run leaves behind. Each is a small call into the page's JavaScript.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grendara::page {

// Real time in microseconds since the page opened.
std::int64_t realMicros();
// Gives the page `micros` of real time (at least a turn of its event loop).
void sleepMicros(std::int64_t micros);
// Gives the page one turn of its event loop and comes back at once after it:
// no timer, so no clamp of a timer set from a timer.
void yieldToPage();
// Gives the page time until a key arrives (wakeWaiter) or `micros` pass: one
// timer. `untilFrame`: the animation frame after the last picture ends it too.
void waitForKey(std::int64_t micros, bool untilFrame = false);
void wakeWaiter();

// Shows `width` x `height` RGBA pixels on the canvas; only rows `top` up to
// (not including) `bottom` differ from the picture on it, the rest are left alone.
void showPicture(const std::uint8_t* rgba, int width, int height, int top, int bottom);
// True once the page has shown an animation frame since the last picture (or
// shows none: the page is hidden): a picture shown now would not overwrite
// one no frame has shown yet.
bool frameOpen();
void toggleFullscreen();
// F12: the page downloads the picture as the player sees it.
void saveScreenshot();
// The page's pause (hidden, out of focus, or the Pause key): while it holds
// the game stands still, the page shows "Paused" over the canvas and the
// music waits.
bool paused();
void togglePause();
void beep();

// The music of the page: a Standard MIDI File's bytes, then start and stop.
void loadMusic(const std::string& bytes);
void startMusic();
void stopMusic();
void setMusicVolume(int volume);

// A parameter of the page's address, decoded; nullopt when it has none.
std::optional<std::string> addressParameter(std::string_view name);
// A value the page keeps in localStorage under "grendara.NAME"; nullopt when none.
std::optional<std::string> storedSetting(std::string_view name);

// The browser's lasting storage under `folder`: mounted and read in at the
// start, written out after each save.
void mountSaves(const std::string& folder);
void syncSaves();

// The key script the page's address gives (keys=, keys64=, #keys= or script=), read by the
// page before the game starts: its name as the messages give it, whether it came as text
// (keys=, #keys=: UTF-8 only), its size, and its bytes when there are at most `limit`.
struct LinkScript {
  std::string name;
  bool text = false;
  std::size_t size = 0;
  std::string bytes;
};
std::optional<LinkScript> linkScript(std::size_t limit);

// What a key-script run leaves behind: the state dump's text, the PNG's bytes and the status
// the desktop's run would exit with.
void publishResult(const std::string& stateJson, const std::string& png, int status);
// Why a key-script run did not start or stopped short, one line, put in what it leaves behind
// (as `error` with the status, beside the state and the picture where it came to them).
void publishError(const std::string& line, int status);
// A line the page shows over the game's picture: why the game could not start or go on.
void showMessage(const std::string& line);
// The game has ended (its menu's exit, a confirmed quit): the page says so over the last
// picture and offers to play again.
void gameEnded();

}  // namespace grendara::page
