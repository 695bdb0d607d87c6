// Recording (--record): the keyboard as the game read it, written as a key
// script while the game goes, so that --keys plays the very same game again.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/input/key_script.h"

namespace grendara {

// Where a recording goes: writes `text` out at once; empty when done, else
// why not, in a few words.
using RecordSink = std::function<std::string(std::string_view text)>;

// A sink that writes to the file at `path`, created or emptied first; nullopt
// with `why` set when it cannot be opened for writing.
std::optional<RecordSink> openRecordFile(const std::string& path, std::string& why);

// Writes every poll, every key and all game time spent at prompts in the key
// script format: a run of empty polls as one \p{N}, a key as it is typed, the
// time at a prompt as \t{S} in whole microseconds. A line ends after every key
// of play and at every Enter. The text goes out at every key and every pause,
// so a run that ends any way keeps what was played; only the empty polls
// since the last key wait for the next step or the end.
class KeyRecorder {
 public:
  // The first write that fails is told on `warnings` in one line naming
  // `name`; nothing more is written after it, and the game plays on.
  KeyRecorder(RecordSink sink, std::string name, std::ostream& warnings);
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;
  ~KeyRecorder();

  // What the run starts with: the clock and the settings that shape game
  // time. Empty when written, else why not (told nowhere else).
  std::string start(const ScriptStart& start);
  // One poll during play and what it found: a key, or the empty text.
  void polled(std::string_view key);
  // `count` polls in a row that found nothing.
  void polledEmpty(long count) {
    if (count > 0) polls_ += count;
  }
  // One key typed at a prompt.
  void typed(std::string_view key);
  // Game time passing outside the polls: at a prompt, or a script's pause.
  void timePassed(double micros);
  // Writes out the empty polls still counted; at the end of the run.
  void finish();

  // False once a write has failed.
  bool good() const { return !failed_; }

 private:
  void put(std::string_view text);
  void putKey(std::string_view key);
  void endLine();
  void putPolls();
  void send();

  RecordSink sink_;
  std::string name_;
  std::ostream& warnings_;
  std::string waiting_;  // text not yet sent
  std::size_t column_ = 0;
  long polls_ = 0;  // empty polls not yet written
  bool failed_ = false;
};

}  // namespace grendara
