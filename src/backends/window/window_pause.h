// Whether the window's game stands still, and why: the Pause key, the keys'
// overlay (F1), the window hidden or minimised, or (when the player wants
// it) the focus gone elsewhere.
#pragma once

namespace grendara {

class WindowPause {
 public:
  explicit WindowPause(bool whenUnfocused) : whenUnfocused_(whenUnfocused) {}

  // The Pause key: pauses, or lets a paused game go on whatever paused it.
  void pauseKey() {
    if (paused()) {
      byKey_ = unfocused_ = hidden_ = false;
    } else {
      byKey_ = true;
    }
  }
  void focusLost() {
    if (whenUnfocused_) unfocused_ = true;
  }
  // The focus back lets go only of the pause the focus brought: a game paused
  // by its key waits for the key.
  void focusGained() { unfocused_ = false; }
  // A hidden or minimised window always pauses: nobody plays what they cannot see.
  void hidden() { hidden_ = true; }
  void shown() { hidden_ = false; }

  // The keys' overlay holds the game until it is closed, whatever else
  // paused it or lets it go on meanwhile.
  void showKeys(bool shown) { keys_ = shown; }
  bool showingKeys() const { return keys_; }

  bool paused() const { return byKey_ || unfocused_ || hidden_ || keys_; }

 private:
  bool whenUnfocused_;
  bool byKey_ = false, unfocused_ = false, hidden_ = false, keys_ = false;
};

}  // namespace grendara
