// Writing the commented default settings file.
#include "platform/settings/default_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/settings/settings_keys.h"

namespace grendara {
namespace {

// Makes the folders of `directory` that are missing, each private to the player.
bool makeFolders(const std::filesystem::path& directory, std::string& why) {
  std::filesystem::path made;
  for (const auto& part : directory) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
    why = made.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string defaultSettingsText() {
  std::string text =
      "# Grendara's settings. Each setting is a line \"key = value\"; a line that\n"
      "# starts with # is a comment. Every setting below is at its default: to change\n"
      "# one, take the # away from its line and change the value. The command line's\n"
      "# options win over this file.\n";
  const SettingsFile defaults;
  for (const SettingKey& key : settingKeys()) {
    text += "\n";
    std::string_view about = key.about;
    while (!about.empty()) {
      const auto end = about.find('\n');
      text += "# " + std::string(about.substr(0, end)) + "\n";
      about.remove_prefix(end == std::string_view::npos ? about.size() : end + 1);
    }
    text += "# " + std::string(key.name) + " = " + key.shown(defaults) + "\n";
  }
  return text;
}

void writeDefaultSettings(const std::filesystem::path& path, std::ostream& warnings) {
  if (path.empty()) return;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return;  // something is there already
  const auto fail = [&](const std::string& why) {
    warnings << "grendara: cannot write the default settings file " << path.string() << " (" << why
             << ")\n";
  };
  std::string why;
  if (!makeFolders(path.parent_path(), why)) return fail(why);
  // O_EXCL: a file made meanwhile, or a link planted at the name, is left alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EEXIST) fail(std::strerror(errno));
    return;
  }
  bool written = writeAll(fd, defaultSettingsText());
  int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    // Half a file would stand in the way of the whole one at the next start.
    ::unlink(path.c_str());
    fail(std::strerror(error));
  }
}

}  // namespace grendara
