// The sound's level as the window's sound keys set it: mute on and off, and
// the volume down and up in steps of 10 %, within the volume setting's range.
// The music and the beep both play at it.
#pragma once

#include <string>

namespace grendara {

class SoundLevel {
 public:
  SoundLevel(int volume, bool muted);

  void toggleMute() { muted_ = !muted_; }
  // A step down or up; either lets a muted sound be heard again.
  void down();
  void up();

  int volume() const { return volume_; }
  bool muted() const { return muted_; }
  // The volume heard: 0 while muted.
  int heard() const { return muted_ ? 0 : volume_; }
  // What the window shows for a moment after a sound key: "Muted" or "Volume 70%".
  std::string notice() const;

 private:
  int volume_;
  bool muted_;
};

}  // namespace grendara
