// The command line's options for the settings file's yes/no keys: one for
// each value, so that the command line can say either over the file's line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/settings/preferences.h"
#include "platform/settings/settings_keys.h"

namespace grendara {

// One option: the key it sets, to which value, and its line of --help.
struct SettingSwitch {
  const SettingKey* key;
  bool yes;
  std::string option;
  std::string help;
};

// Whether `key` takes yes and no and nothing else.
bool isYesNo(const SettingKey& key);

// Two for each yes/no key, the yes first, in the table's order.
std::span<const SettingSwitch> settingSwitches();
// nullptr for an option that sets no key.
const SettingSwitch* findSettingSwitch(std::string_view option);

// `preferences` with `key` set to yes or no, as its line in the file would.
Preferences withSetting(Preferences preferences, const SettingKey& key, bool yes);

}  // namespace grendara
