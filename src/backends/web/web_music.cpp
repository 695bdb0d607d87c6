// Tracks read from the page's packed files and passed to the page.
#include "backends/web/web_music.h"

#include "backends/web/page_bridge.h"
#include "platform/files/regular_file.h"

namespace grendara {
namespace {

// No track of the game comes near this.
constexpr std::size_t kTrackLimit = 1u << 20;

}  // namespace

WebMusicDevice::WebMusicDevice(int volume) {
  page::setMusicVolume(volume);
}

void WebMusicDevice::load(const std::string& path) {
  std::string bytes, trouble;
  if (!readRegularFile(path, kTrackLimit, bytes, trouble)) bytes.clear();
  page::loadMusic(bytes);
}

void WebMusicDevice::start() {
  page::startMusic();
}

void WebMusicDevice::stop() {
  page::stopMusic();
}

}  // namespace grendara
