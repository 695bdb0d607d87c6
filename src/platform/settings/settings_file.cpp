// Parsing the settings file's lines against the table of keys.
#include "platform/settings/settings_file.h"

#include <ostream>

#include "platform/files/regular_file.h"

namespace grendara {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

SettingsFile parseSettings(std::string_view text, const std::string& fileName,
                           std::ostream& warnings) {
  SettingsFile settings;
  // An editor may begin the file with UTF-8's byte-order mark: no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto problem = [&](const std::string& what) {
      warnings << "grendara: " << fileName << ':' << number << ": " << what << '\n';
    };
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      problem("no '=' in " + quotedSetting(line) + " (a setting is key = value)");
      continue;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const SettingKey* key = findSettingKey(name);
    if (!key) {
      problem("unknown setting " + quotedSetting(name));
      continue;
    }
    if (const std::string wrong = key->set(settings, trimmed(line.substr(equals + 1)));
        !wrong.empty()) {
      key->reset(settings);
      problem(std::string(key->name) + ": " + wrong + "; the default holds");
    }
  }
  return settings;
}

SettingsFile readSettingsFile(const std::filesystem::path& path, std::ostream& warnings) {
  if (path.empty()) return {};
  std::string text, why;
  if (readRegularFile(path.string(), kSettingsFileLimit, text, why))
    return parseSettings(text, path.string(), warnings);
  std::error_code ec;
  // A settings file that is there but no settings file (a folder, a device,
  // far too large, unreadable) is passed over, and said so once.
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
      !ec)
    warnings << "grendara: ignoring " << path.string() << " (" << why << ")\n";
  return {};
}

}  // namespace grendara
