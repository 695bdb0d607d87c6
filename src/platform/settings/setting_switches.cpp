// The options of the yes/no keys, found from the table of the settings file's keys.
#include "platform/settings/setting_switches.h"

#include <algorithm>
#include <vector>

namespace grendara {

// Derives command line options from the table of keys by trying each key's own setter on a scratch
// SettingsFile: one that takes "yes" and "no" but refuses "maybe" gets two options.
// settingSwitches builds that list, findSettingSwitch searches it, and withSetting applies a
// choice through the same setter the file's lines use.
bool isYesNo(const SettingKey& key) {
  SettingsFile scratch;
  return key.set(scratch, "yes").empty() && key.set(scratch, "no").empty() &&
         !key.set(scratch, "maybe").empty();
}

std::span<const SettingSwitch> settingSwitches() {
  // Built on the first call and not changed afterwards, so the pointers findSettingSwitch gives
  // out stay valid.
  static const std::vector<SettingSwitch> switches = [] {
    std::vector<SettingSwitch> all;
    for (const SettingKey& key : settingKeys()) {
      if (!isYesNo(key)) continue;
      const std::string name = key.name;
      auto said = [&](const char* given, const char* value) {
        return given ? std::string(given)
                     : name + " = " + value + ", whatever the settings file says";
      };
      all.push_back(
          {&key, true, key.yesOption ? key.yesOption : "--" + name, said(key.yesHelp, "yes")});
      all.push_back(
          {&key, false, key.noOption ? key.noOption : "--no-" + name, said(key.noHelp, "no")});
    }
    return all;
  }();
  return switches;
}

const SettingSwitch* findSettingSwitch(std::string_view option) {
  const auto switches = settingSwitches();
  const auto found = std::find_if(switches.begin(), switches.end(),
                                  [&](const SettingSwitch& s) { return s.option == option; });
  return found == switches.end() ? nullptr : &*found;
}

// The setter's answer is dropped, so `key` must be a yes/no key: "speed" would refuse "yes" and
// leave the preferences as they were.
Preferences withSetting(Preferences preferences, const SettingKey& key, bool yes) {
  SettingsFile file;
  file.preferences = std::move(preferences);
  key.set(file, yes ? "yes" : "no");
  return file.preferences;
}

}  // namespace grendara
