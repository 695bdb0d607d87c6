// The table of the settings file's keys.
#include "platform/settings/settings_keys.h"

#include <algorithm>

#include "platform/settings/settings.h"

namespace grendara {
namespace {

// Holds the settings file's keys as one table, each row joining a name and its explanation to
// functions that set, reset and show the value. A setter returns an empty string when it took the
// value, else the words of the complaint; parseSettings then calls the row's reset and prints
// them. defaultSettingsText writes the explanations and shown values into the first settings file,
// so what a row shows must be text its own setter accepts. The command line's yes/no options come
// from the same rows.
std::string setYesNo(bool& field, std::string_view value) {
  if (value == "yes" || value == "no") {
    field = value == "yes";
    return {};
  }
  return "the value must be yes or no, not " + quotedSetting(value);
}

std::string yesNo(bool value) {
  return value ? "yes" : "no";
}

// Writes `field` only when the number is accepted, so a refused value changes nothing here;
// putting back the default is left to the key's reset.
std::string setPercent(int& field, std::string_view value, int lowest, int highest) {
  if (auto n = wholeNumberIn(value, lowest, highest)) {
    field = *n;
    return {};
  }
  return "the value must be a whole percentage from " + std::to_string(lowest) + " to " +
         std::to_string(highest) + ", not " + quotedSetting(value);
}

// A path in the settings file is absolute: the game may be started from any folder.
std::string setPath(std::optional<std::string>& field, std::string_view value) {
  // The empty test comes first because front() on an empty view is undefined. Only the leading
  // slash is checked, not whether a file is there.
  if (value.empty() || value.front() != '/')
    return "the value must be a file's full path, starting with /, not " + quotedSetting(value);
  field = std::string(value);
  return {};
}

// The order of the rows is the order of the default settings file and of settingSwitches.
// Explanations are broken by hand with \n, since defaultSettingsText puts "# " before each piece
// and does not wrap. They also spell out defaults and limits, so a change to Preferences,
// kDefaultCipherKey or a limit needs the same change in the text here. The four strings closing a
// yes/no row are its yes option and help, then its no option and help.
const SettingKey kSettingKeys[] = {
    {"cipher-key",
     "The five-digit key that scrambles saved games (default 27182). A game saved\n"
     "with one key loads only with that key. The environment variable\n"
     "GRENDARA_CIPHER_KEY, when set, wins over this line.",
     [](SettingsFile& s, std::string_view v) -> std::string {
       if (!isCipherKey(v)) return "the key must be five digits, not " + quotedSetting(v);
       // Kept as text and not as a number, so a key such as 00042 keeps its leading zeros.
       s.cipherKey = std::string(v);
       return {};
     },
     [](SettingsFile& s) { s.cipherKey.reset(); },
     [](const SettingsFile& s) { return s.cipherKey.value_or(std::string(kDefaultCipherKey)); }},
    {"fullscreen",
     "Start in full screen: yes or no (default no). Alt+Enter switches while you play.\n"
     "The command line's --fullscreen says yes, its --windowed no.",
     [](SettingsFile& s, std::string_view v) { return setYesNo(s.preferences.fullscreen, v); },
     [](SettingsFile& s) { s.preferences.fullscreen = Preferences{}.fullscreen; },
     [](const SettingsFile& s) { return yesNo(s.preferences.fullscreen); }, "--fullscreen",
     "start in full screen (Alt+Enter toggles)", "--windowed",
     "start in a window, whatever the settings file says"},
    {"speed",
     "The game's pace, a whole percentage from 1 to 100000 (default 100): 200 plays\n"
     "twice as fast, 50 half as fast. The command line's --speed wins.",
     [](SettingsFile& s, std::string_view v) {
       // The limits are the shared speed constants, while the explanation above writes them as
       // figures; the two have to be kept in step.
       return setPercent(s.preferences.speed, v, kSlowestSpeed, kFastestSpeed);
     },
     [](SettingsFile& s) { s.preferences.speed = Preferences{}.speed; },
     [](const SettingsFile& s) { return std::to_string(s.preferences.speed); }},
    {"soundfont",
     "The General-MIDI soundfont the music plays with, as a full path (default\n" GRENDARA_SOUNDFONT
     ", from Debian's timgm6mb-soundfont,\n"
     "else " GRENDARA_SOUNDFONT_FALLBACK "). Debian's opl3-soundfont gives the FM\n"
     "sound of a period sound card: /usr/share/sounds/sf2/OPL-3_FM_128M.sf2.\n"
     "The command line's --soundfont wins.",
     [](SettingsFile& s, std::string_view v) { return setPath(s.preferences.soundfont, v); },
     [](SettingsFile& s) { s.preferences.soundfont.reset(); },
     [](const SettingsFile& s) {
       // Shows the preferred soundfont without looking at the disk, so the default file names it
       // even where defaultSoundfont would return the fallback.
       return s.preferences.soundfont.value_or(std::string(kDefaultSoundfont));
     }},
    {"mute",
     "No music and no beep: yes or no (default no). The command line's --mute says\n"
     "yes, its --sound no.",
     [](SettingsFile& s, std::string_view v) { return setYesNo(s.preferences.mute, v); },
     [](SettingsFile& s) { s.preferences.mute = Preferences{}.mute; },
     [](const SettingsFile& s) { return yesNo(s.preferences.mute); }, "--mute",
     "no music and no beep", "--sound", "music and beep, whatever the settings file says"},
    {"volume",
     "The music's and the beep's volume, a whole percentage from 0 (silent) to 100\n"
     "(default 100). F9 and F10 change it during the game; the command line's\n"
     "--volume wins.",
     [](SettingsFile& s, std::string_view v) {
       // Zero is a valid volume, unlike the speed's range, which starts at 1 by its explanation.
       return setPercent(s.preferences.volume, v, 0, kLoudestVolume);
     },
     [](SettingsFile& s) { s.preferences.volume = Preferences{}.volume; },
     [](const SettingsFile& s) { return std::to_string(s.preferences.volume); }},
    {"no-flash",
     "Show the game's flashes as a thin frame around the view instead of flashing\n"
     "the whole screen: yes or no (default no). The command line's --no-flash says\n"
     "yes, its --flash no.",
     [](SettingsFile& s, std::string_view v) { return setYesNo(s.preferences.noFlash, v); },
     [](SettingsFile& s) { s.preferences.noFlash = Preferences{}.noFlash; },
     [](const SettingsFile& s) { return yesNo(s.preferences.noFlash); }, "--no-flash",
     "show flashes as a thin frame around the view", "--flash",
     "flash the whole screen, whatever the settings file says"},
    {"pause-unfocused",
     "Pause the game when its window loses the keyboard's focus: yes or no (default\n"
     "yes). A minimised or hidden window always pauses; the Pause key pauses and\n"
     "goes on at any time. The command line's --pause-unfocused says yes, its\n"
     "--no-pause-unfocused no.",
     [](SettingsFile& s, std::string_view v) { return setYesNo(s.preferences.pauseUnfocused, v); },
     [](SettingsFile& s) { s.preferences.pauseUnfocused = Preferences{}.pauseUnfocused; },
     [](const SettingsFile& s) { return yesNo(s.preferences.pauseUnfocused); }, "--pause-unfocused",
     "pause when the window loses the keyboard's focus", "--no-pause-unfocused",
     "play on when the window loses the keyboard's focus"},
    {"scale",
     "How the picture fills the window: integer (the default) shows each game pixel\n"
     "as a whole number of screen pixels across and down, the largest such picture\n"
     "nearest the monitor's 4:3 that fits, with black bars around it; fit stretches\n"
     "it to the largest 4:3 rectangle, rows of uneven height. The command line's\n"
     "--scale wins.",
     [](SettingsFile& s, std::string_view v) -> std::string {
       const auto integer = integerScaleNamed(v);
       // Tests whether there is an answer, not what it is: "fit" gives an optional that holds
       // false, which passes here and is stored by the next line.
       if (!integer) return "the value must be fit or integer, not " + quotedSetting(v);
       s.preferences.integerScale = *integer;
       return {};
     },
     [](SettingsFile& s) { s.preferences.integerScale = Preferences{}.integerScale; },
     [](const SettingsFile& s) {
       return std::string(s.preferences.integerScale ? "integer" : "fit");
     }},
    {"window-size",
     "The window's size when it opens, as WIDTHxHEIGHT (default 1280x960), smaller\n"
     "at 4:3 when the desktop is smaller. The command line's --window-size wins.",
     [](SettingsFile& s, std::string_view v) -> std::string {
       // Both sides are judged before either is stored: "1280x100" fails because 100 is below the
       // smallest height of 240, and the width is left alone too.
       const auto size = windowSizeIn(v);
       if (!size)
         return "the value must be WIDTHxHEIGHT, from " + std::to_string(kSmallestWindowWidth) +
                "x" + std::to_string(kSmallestWindowHeight) + " to " +
                std::to_string(kLargestWindowSide) + "x" + std::to_string(kLargestWindowSide) +
                ", not " + quotedSetting(v);
       s.preferences.windowWidth = size->width;
       s.preferences.windowHeight = size->height;
       return {};
     },
     [](SettingsFile& s) {
       // One key owns two fields, so both go back together. After "window-size = 800x600", a later
       // line "window-size = 800x10" is refused and this brings the size to 1280x960, not back to
       // 800x600.
       s.preferences.windowWidth = Preferences{}.windowWidth;
       s.preferences.windowHeight = Preferences{}.windowHeight;
     },
     [](const SettingsFile& s) {
       // Joined with the same small x that windowSizeIn splits at, so 1280 and 960 give
       // "1280x960", which reads back as the same size.
       return std::to_string(s.preferences.windowWidth) + "x" +
              std::to_string(s.preferences.windowHeight);
     }},
};

}  // namespace

// Quotes a player's text for a warning, shortened so that one very long line cannot flood the
// output. The limit counts bytes, not characters: exactly 80 are still quoted whole.
std::string quotedSetting(std::string_view text) {
  constexpr std::size_t kLongestQuote = 80;
  if (text.size() <= kLongestQuote) return "'" + std::string(text) + "'";
  // Reading text[cut] is within bounds, as the text has at least 81 bytes here. A UTF-8
  // continuation byte has 10 as its top two bits, so masking with 0xC0 leaves 0x80. With a
  // two-byte character at bytes 79 and 80, the cut moves from 80 to 79 and the character is
  // dropped whole; if byte 80 starts a character, the cut stays.
  std::size_t cut = kLongestQuote;
  // Back to the start of the character the cut falls in.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "'" + std::string(text.substr(0, cut)) + "...' (cut short)";
}

// A view of the table itself, which lasts as long as the program, so a SettingSwitch can keep
// pointers to its rows.
std::span<const SettingKey> settingKeys() {
  return kSettingKeys;
}

// The match is exact, case included: "Volume" finds nothing, and parseSettings reports it as an
// unknown setting. The name must come already trimmed. If two rows shared a name, the first would
// be the one found.
const SettingKey* findSettingKey(std::string_view name) {
  const auto* found = std::find_if(std::begin(kSettingKeys), std::end(kSettingKeys),
                                   [&](const SettingKey& k) { return k.name == name; });
  return found == std::end(kSettingKeys) ? nullptr : found;
}

}  // namespace grendara
