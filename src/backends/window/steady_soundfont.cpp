// The soundfont's layout (all but its sample data, a small share of the file)
// is read into memory when it opens; the samples are read as FluidSynth asks
// for them, from the descriptor opened then. Removing or replacing the file
// leaves that descriptor reading the file as it was. Cutting it short or
// writing over it in place cannot be kept out, only noticed: a short read, or
// a size or time of change other than at the start, and the samples read
// from then on are silence, so FluidSynth never meets a layout that no longer
// parses or samples it cannot load (it plays a failed load's empty samples
// and crashes).
#ifdef GRENDARA_HAVE_FLUIDSYNTH

#include "backends/window/steady_soundfont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace grendara {

// The most of the layout kept in memory: far beyond any General-MIDI set's.
constexpr long long kLayoutLimit = 64ll << 20;

struct SteadySoundfont::Contents {
  int fd = -1;
  long long size = 0;
  // The sample data lies in [samplesFrom, samplesTo); the rest is kept here.
  long long samplesFrom = 0, samplesTo = 0;
  std::string head, tail;
  struct stat opened {};
  std::atomic<bool> changed{false};

  ~Contents() {
    if (fd >= 0) ::close(fd);
  }

  bool readAt(long long at, char* to, long long count) const {
    while (count > 0) {
      const ssize_t got = ::pread(fd, to, static_cast<std::size_t>(count), at);
      if (got <= 0) return false;
      at += got;
      to += got;
      count -= got;
    }
    return true;
  }

  // The file is no longer what it was when it opened.
  void check() {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_size != opened.st_size ||
        now.st_mtim.tv_sec != opened.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != opened.st_mtim.tv_nsec)
      changed = true;
  }

  // `count` bytes of the file as it was, from `at`; false beyond its end.
  bool read(long long at, char* to, long long count) {
    if (at < 0 || count < 0 || at + count > size) return false;
    while (count > 0) {
      long long n = 0;
      if (at < samplesFrom) {
        n = std::min(count, samplesFrom - at);
        std::memcpy(to, head.data() + at, static_cast<std::size_t>(n));
      } else if (at >= samplesTo) {
        n = count;
        std::memcpy(to, tail.data() + (at - samplesTo), static_cast<std::size_t>(n));
      } else {
        n = std::min(count, samplesTo - at);
        if (!changed && !readAt(at, to, n)) changed = true;
        // Checked after the read too: what it read may be the new bytes.
        if (!changed) check();
        if (changed) std::memset(to, 0, static_cast<std::size_t>(n));
      }
      at += n;
      to += n;
      count -= n;
    }
    return true;
  }
};

namespace {

std::uint32_t littleEndian(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t{u[0]} | std::uint32_t{u[1]} << 8 | std::uint32_t{u[2]} << 16 |
         std::uint32_t{u[3]} << 24;
}

// The open soundfonts by the names handed to FluidSynth.
std::mutex registryMutex;
std::map<std::string, std::weak_ptr<SteadySoundfont::Contents>> registry;
long opened = 0;

struct Handle {
  std::shared_ptr<SteadySoundfont::Contents> contents;
  long long at = 0;
};

void* openFile(const char* name) {
  std::shared_ptr<SteadySoundfont::Contents> contents;
  {
    std::lock_guard lock(registryMutex);
    const auto found = registry.find(name);
    if (found != registry.end()) contents = found->second.lock();
  }
  if (!contents) return nullptr;
  contents->check();

  return new Handle{std::move(contents)};
}

int readFile(void* buffer, fluid_long_long_t count, void* handle) {
  auto* h = static_cast<Handle*>(handle);

  if (!h->contents->read(h->at, static_cast<char*>(buffer), count)) return FLUID_FAILED;
  h->at += count;
  return FLUID_OK;
}

int seekFile(void* handle, fluid_long_long_t offset, int origin) {
  auto* h = static_cast<Handle*>(handle);
  const long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? h->at : h->contents->size;
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return FLUID_FAILED;
  if (base + offset < 0 || base + offset > h->contents->size) return FLUID_FAILED;
  h->at = base + offset;
  return FLUID_OK;
}

fluid_long_long_t tellFile(void* handle) {
  return static_cast<Handle*>(handle)->at;
}

int closeFile(void* handle) {
  delete static_cast<Handle*>(handle);
  return FLUID_OK;
}

}  // namespace

std::shared_ptr<SteadySoundfont> SteadySoundfont::open(const std::string& path) {
  auto contents = std::make_shared<Contents>();
  Contents& c = *contents;
  c.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (c.fd < 0 || ::fstat(c.fd, &c.opened) != 0 || !S_ISREG(c.opened.st_mode)) return nullptr;
  c.size = c.opened.st_size;
  // The RIFF form's chunks, each an id, a length and the data padded to an
  // even length; the samples are the data of the chunk "smpl" in the list of
  // type "sdta" (the extra bytes of 24-bit samples, "sm24", are kept in
  // memory with the rest).
  auto find = [&c](long long from, long long to, const char* id, const char* type) {
    for (long long at = from; at + 12 <= to;) {
      char chunk[12];
      if (!c.readAt(at, chunk, sizeof chunk)) return std::pair{0ll, 0ll};
      const long long length = littleEndian(chunk + 4);
      if (std::memcmp(chunk, id, 4) == 0 && (!type || std::memcmp(chunk + 8, type, 4) == 0))
        return std::pair{at + (type ? 12 : 8), std::min(at + 8 + length, to)};
      at += 8 + length + (length & 1);
    }
    return std::pair{0ll, 0ll};
  };
  const auto [listFrom, listTo] = find(12, c.size, "LIST", "sdta");
  std::tie(c.samplesFrom, c.samplesTo) = find(listFrom, listTo, "smpl", nullptr);
  if (c.samplesTo <= c.samplesFrom || c.samplesFrom + (c.size - c.samplesTo) > kLayoutLimit)
    return nullptr;
  c.head.resize(static_cast<std::size_t>(c.samplesFrom));
  c.tail.resize(static_cast<std::size_t>(c.size - c.samplesTo));
  if (!c.readAt(0, c.head.data(), c.samplesFrom) ||
      !(c.tail.empty() || c.readAt(c.samplesTo, c.tail.data(), c.size - c.samplesTo)))
    return nullptr;

  std::lock_guard lock(registryMutex);
  // A name of its own: the same file may be open twice, and FluidSynth's own
  // loader, tried after ours, finds no file of that name to read behind our back.
  std::string name = "steady:" + std::to_string(++opened) + ":" + path;
  registry[name] = contents;
  return std::shared_ptr<SteadySoundfont>(new SteadySoundfont(std::move(contents), name));
}

SteadySoundfont::SteadySoundfont(std::shared_ptr<Contents> contents, std::string name)
    : contents_(std::move(contents)), name_(std::move(name)) {}

SteadySoundfont::~SteadySoundfont() {
  std::lock_guard lock(registryMutex);
  registry.erase(name_);
}

bool SteadySoundfont::changed() const {
  return contents_->changed;
}

void addSteadyLoader(fluid_settings_t* settings, fluid_synth_t* synth) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  if (!loader) return;
  fluid_sfloader_set_callbacks(loader, openFile, readFile, seekFile, tellFile, closeFile);
  fluid_synth_add_sfloader(synth, loader);
}

}  // namespace grendara

#endif
