// Passes the game's requests to the synthesizer once it is there, and keeps
// what they were until it is.
#include "backends/window/music_at_level.h"

namespace grendara {

MusicAtLevel::MusicAtLevel(Open open, int heard) : open_(std::move(open)) {
  if (heard > 0) openOnce(heard);
}

void MusicAtLevel::openOnce(int heard) {
  tried_ = true;
  synth_ = open_(heard);
  if (!synth_) return;
  if (track_) synth_->load(*track_);
  if (playing_) synth_->start();
  if (held_) synth_->pause();
}

void MusicAtLevel::load(const std::string& path) {
  track_ = path;
  playing_ = false;
  if (synth_) synth_->load(path);
}

void MusicAtLevel::start() {
  playing_ = true;
  if (synth_) synth_->start();
}

void MusicAtLevel::stop() {
  playing_ = false;
  if (synth_) synth_->stop();
}

void MusicAtLevel::pause() {
  held_ = true;
  if (synth_) synth_->pause();
}

void MusicAtLevel::resume() {
  held_ = false;
  if (synth_) synth_->resume();
}

void MusicAtLevel::setLevel(int heard) {
  if (synth_) {
    synth_->setVolume(heard);
  } else if (heard > 0 && !tried_) {
    openOnce(heard);
  }
}

}  // namespace grendara
