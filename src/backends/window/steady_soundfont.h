// A soundfont held steady for FluidSynth, which reads the samples from the
// file long after it opened it: whatever then becomes of the file (removed,
// replaced, truncated or written over) cannot reach the synthesizer.
#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace grendara {

class SteadySoundfont {
 public:
  // nullptr when the file does not open or keeps no samples where a
  // soundfont does. The file stays open as long as the result lives.
  static std::shared_ptr<SteadySoundfont> open(const std::string& path);
  SteadySoundfont(const SteadySoundfont&) = delete;
  SteadySoundfont& operator=(const SteadySoundfont&) = delete;
  ~SteadySoundfont();

  // What to hand fluid_synth_sfload on a synthesizer given addSteadyLoader.
  const std::string& name() const { return name_; }
  // True once the file was cut short or written over: from then on every
  // sample read is silence.
  bool changed() const;

  struct Contents;

 private:
  SteadySoundfont(std::shared_ptr<Contents> contents, std::string name);
  std::shared_ptr<Contents> contents_;
  std::string name_;
};

// Makes `synth` read the soundfonts opened above, as its own loader would
// read files, with the same settings (the samples loaded on demand).
void addSteadyLoader(fluid_settings_t* settings, fluid_synth_t* synth);

}  // namespace grendara
