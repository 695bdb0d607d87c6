// Writing the keyboard as a key script, as it is read.
#include "platform/input/key_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace grendara {
namespace {

// Lines of prompts and of many pauses break before they grow longer than this.
constexpr std::size_t kLineWidth = 100;

// The way out of a line that is no Enter: a backslash at its end.
constexpr std::string_view kLineGoesOn = "\\\n";

// The recording's file, closed with the last sink that holds it.
struct RecordFile {
  int fd = -1;
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile() {
    if (fd >= 0) ::close(fd);
  }
};

std::string writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? std::strerror(errno) : "nothing could be written";
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

std::optional<RecordSink> openRecordFile(const std::string& path, std::string& why) {
  auto file = std::make_shared<RecordFile>();
  file->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file->fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return RecordSink([file](std::string_view text) { return writeAll(file->fd, text); });
}

KeyRecorder::KeyRecorder(RecordSink sink, std::string name, std::ostream& warnings)
    : sink_(std::move(sink)), name_(std::move(name)), warnings_(warnings) {}

KeyRecorder::~KeyRecorder() {
  finish();
}

std::string KeyRecorder::start(const ScriptStart& start) {
  if (start.clockAtStart) {
    // The fewest decimals that read back to the very clock: a time of day
    // taken to the microsecond has six at most.
    const double clock = *start.clockAtStart;
    char number[400];
    for (int decimals = 0; decimals <= 340; ++decimals) {
      std::snprintf(number, sizeof number, "%.*f", decimals, clock);
      if (std::strtod(number, nullptr) == clock) break;
    }
    put(std::string("\\c{") + number + "}");
  }
  if (start.speed) put("\\s{" + std::to_string(*start.speed) + "}");
  if (start.noFlash) put(*start.noFlash ? "\\f{1}" : "\\f{0}");
  if (column_ > 0) endLine();
  if (waiting_.empty()) return {};
  const std::string why = sink_(waiting_);
  waiting_.clear();
  failed_ = !why.empty();
  return why;
}

void KeyRecorder::polled(std::string_view key) {
  if (key.empty()) {
    ++polls_;
    return;
  }
  putPolls();
  putKey(key);
  // One key of play to a line, so a walk reads (and edits) step by step.
  if (column_ > 0) endLine();
  send();
}

void KeyRecorder::typed(std::string_view key) {
  putPolls();
  putKey(key);
  send();
}

void KeyRecorder::timePassed(double micros) {
  if (!(micros > 0)) return;  // no time, nothing the clock would see
  putPolls();
  const double most = kMaxPauseSeconds * 1e6;
  // A wait of more than a day takes several escapes.
  while (micros > most) {
    put("\\t{" + secondsText(most) + "}");
    micros -= most;
  }
  put("\\t{" + secondsText(micros) + "}");
  send();
}

void KeyRecorder::finish() {
  putPolls();
  if (column_ > 0) endLine();
  send();
}

void KeyRecorder::put(std::string_view text) {
  if (column_ > 0 && column_ + text.size() > kLineWidth) endLine();
  waiting_ += text;
  column_ = text.back() == '\n' ? 0 : column_ + text.size();
}

void KeyRecorder::putKey(std::string_view key) {
  if (key == kEnterKey) {
    put("\n");
  } else if (key == "\\") {
    put("\\\\");
  } else if (key == kBackspaceKey) {
    put("\\b");
  } else if (key == kEscapeKey) {
    put("\\e");
  } else {
    put(key);
  }
}

void KeyRecorder::endLine() {
  waiting_ += kLineGoesOn;
  column_ = 0;
}

void KeyRecorder::putPolls() {
  while (polls_ > 0) {
    const long n = std::min(polls_, kMaxEmptyPolls);
    // Always with its count: a bare \p before a typed "{" would read as one.
    put("\\p{" + std::to_string(n) + "}");
    polls_ -= n;
  }
}

void KeyRecorder::send() {
  if (waiting_.empty() || failed_) {
    waiting_.clear();
    return;
  }
  const std::string why = sink_(waiting_);
  waiting_.clear();
  if (why.empty()) return;
  failed_ = true;
  warnings_ << "grendara: cannot write the recording '" << name_ << "' (" << why
            << "); the game plays on unrecorded\n";
}

}  // namespace grendara
