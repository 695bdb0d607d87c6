// A gamepad in the window: SDL's virtual joystick, plugged in as a game
// controller, plays a walk and a shot. What the game read is the key script
// of the same keys, and the window's game, recorded, replays headless to the
// very same state and picture.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "backends/window/window_backend.h"
#include "core/program_start.h"
#include "game/state_json.h"
#include "platform/backend.h"
#include "platform/console/png_writer.h"
#include "platform/console/psf_font.h"
#include "platform/console_platform.h"
#include "platform/input/key_recorder.h"
#include "platform/input/key_script.h"
#include "platform/time/pacing.h"
#include "support/replay.h"
#include "support/run_game.h"

namespace grendara {
namespace {

using testing::slurp;

void pause(int millis) {
  std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

// What the pad does, as a player does it: each button pressed a moment and
// let go, a while apart, the stick pushed up and back to rest.
void playThePad(SDL_Joystick* pad) {
  auto press = [&](SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    pause(120);
    SDL_JoystickSetVirtualButton(pad, button, 0);
    pause(400);
  };
  pause(800);                          // the window opens, the title waits
  press(SDL_CONTROLLER_BUTTON_START);  // Enter at the title
  press(SDL_CONTROLLER_BUTTON_START);  // Enter at the menu: play
  pause(600);
  press(SDL_CONTROLLER_BUTTON_B);           // f: the crosshair step to 50
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // 6: one step east crosses to the next cell
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // 8: and north
  pause(120);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  pause(400);
  press(SDL_CONTROLLER_BUTTON_A);  // fire
  pause(1500);
  requestProgramEnd();
}

// The game in this process's window with a virtual pad plugged in, recorded
// to `dir`/pad.keys, its state and picture left in `dir`; the exit status.
int playInTheWindow(const std::filesystem::path& dir) {
  // The window of a test's own X server may never get the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  std::string error;
  auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
  if (!fonts) return 10;
  WindowOptions options;
  options.mute = true;
  options.pauseUnfocused = false;
  options.windowWidth = 640;
  options.windowHeight = 480;
  auto backend = makeWindowBackend(options, &error);
  if (!backend) {
    std::cerr << error << '\n';
    return 11;
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Grendara's test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0 || !SDL_IsGameController(index)) return 12;
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  if (!pad) return 13;

  std::string why;
  auto sink = openRecordFile((dir / "pad.keys").string(), why);
  if (!sink) return 14;
  KeyRecorder recorder(std::move(*sink), "pad.keys", std::cerr);
  if (!recorder.start({36000.0, 100, false}).empty()) return 15;
  ConsolePlatform platform(*backend, *fonts, scaledPacing(100));
  platform.clock().setStart(36000.0);
  platform.setRecorder(&recorder);
  Game game(platform);
  game.musicDirectory = GRENDARA_MUSIC_DIR;
  game.speed = 100;
  // The turns as --trace writes them.
  std::ofstream trace(dir / "window.trace", std::ios::binary);
  game.beforeKeyWait = [&trace](const Game& g) {
    trace << stateToJson(g.state, "\"turn\":" + std::to_string(g.turn)) << '\n';
  };

  std::thread player(playThePad, pad);
  int status = 0;
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  player.join();
  recorder.finish();
  trace.close();
  std::ofstream(dir / "window.json", std::ios::binary) << stateToJson(game.state) << '\n';
  if (!writePng(platform.screen(), (dir / "window.png").string(), &error)) return 16;
  return status;
}

// The keys a script types, without its polls and its time at prompts.
std::string keysOf(const std::string& script) {
  const auto parsed = parseKeyScript(script);
  if (!std::holds_alternative<KeyScript>(parsed)) return "(not a key script)";
  std::string keys;
  for (const ScriptItem& item : std::get<KeyScript>(parsed).items)
    if (item.kind == ScriptItem::Kind::key) keys += item.text;
  return keys;
}

TEST(WindowGamepad, AVirtualPadPlaysTheWalkAndShotOfTheKeyScriptOfItsKeys) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display to open a window on";
  const testing::Run run = testing::prepareRun("");
  // The game runs in a child of its own: SDL, its threads and its memory end with it.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(playInTheWindow(run.dir));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // Start at the title and at the menu (Enter alone plays), B, the D-pad
  // east, the stick north, A.
  const std::string keyScript = "\n\nf68 ";
  const std::string recording = slurp(run.dir / "pad.keys");
  EXPECT_EQ(keysOf(recording), "\r\rf68 ") << recording;

  // The recording, replayed headless, is the window's game turn for turn, to the last pixel.
  const auto replay = testing::replay(run.dir / "pad.keys");
  ASSERT_EQ(replay.status, 0) << replay.errors;
  EXPECT_EQ(slurp(replay.trace()), slurp(run.dir / "window.trace"));
  EXPECT_EQ(slurp(replay.state()), slurp(run.dir / "window.json"));
  EXPECT_EQ(slurp(replay.shot()), slurp(run.dir / "window.png"));

  // And the walk and the shot are those of the key script itself, whenever
  // the keys came: the same cell, crosshair, step and gun.
  const auto script = testing::runGame(keyScript);
  ASSERT_EQ(script.status, 0) << script.errors;
  const std::string window = slurp(run.dir / "window.json"), scripted = slurp(script.state());
  for (const char* field :
       {"mapX", "mapY", "aimX", "aimY", "interval", "ammo", "health", "bearKind"})
    EXPECT_EQ(testing::jsonNumber(window, field), testing::jsonNumber(scripted, field)) << field;
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
