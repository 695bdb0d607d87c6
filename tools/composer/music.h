// The composer's small music vocabulary: scales and degrees, chords and
// progressions, phrases written as text, accompaniment and drum patterns,
// and a song that lays them out bar by bar and ends exactly on time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "smf.h"

namespace grendara::composer {

// The composer's only source of chance: the same seed, the same choices.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed ? seed : 1) {}
  int below(int n);
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint32_t state_;
};

// A seven-note scale. Degree 1 is the tonic, 8 the tonic an octave up, 0 the
// note just below the tonic, and so on either way.
struct Scale {
  int tonic;  // MIDI key of degree 1
  std::array<int, 7> steps;
  int key(int degree, int accidental = 0) const;
};
Scale major(int tonic);
Scale minor(int tonic);

// A chord: its root key near the scale's tonic and its tones in semitones above.
struct Chord {
  int root;
  std::vector<int> tones;
  int key(int index) const;  // index 3 of a triad is the root an octave up
};

// One chord a bar, as scale degrees: "1 6 4 5M". A bare degree is the scale's
// own triad; after it, M major, m minor, S suspended fourth, P bare fifth,
// 7 the scale's seventh chord, D a dominant seventh; "b" or "#" before a
// degree moves its root. "|" is only for the reader.
std::vector<Chord> progression(const Scale& scale, std::string_view text);

// A line of notes as text, one token a note: an optional "#" or "b", the
// scale degree, "'" or "," for each octave up or down, then its length:
// w h q e s (whole to sixteenth), "." to dot it, "t" for a triplet. "r" and a
// length is a rest. Bar lines "|" must fall on whole bars.
struct Tone {
  int degree;
  int accidental;
  long at, length;
};
struct Phrase {
  std::vector<Tone> tones;
  long length = 0;
};
Phrase phrase(std::string_view text, long barLength);
Phrase operator+(Phrase a, const Phrase& b);
// The same line moved by scale steps (a harmony a third below is -2).
Phrase shifted(Phrase p, int degrees);
// Some long notes broken into a turn or a passing note; `percent` is how many.
Phrase ornamented(const Phrase& p, Dice& dice, int percent);
// Only the notes from `from` up to `to` (ticks into the phrase), moved to the start.
Phrase excerpt(const Phrase& p, long from, long to);

// A rhythm over a bar, one character a step, the steps sharing the bar:
// "X" accent, "x" normal, "o" soft, "." nothing.
using Rhythm = std::string_view;

// General MIDI percussion keys (channel 10).
namespace drum {
inline constexpr int kick = 36, sideStick = 37, snare = 38, clap = 39, lowFloorTom = 41,
                     closedHat = 42, pedalHat = 44, lowTom = 45, openHat = 46, midTom = 47,
                     highTom = 50, crash = 49, ride = 51, tambourine = 54, splash = 55, crash2 = 57,
                     softKick = 35, shaker = 82, triangle = 81;
}

// One drum's line in a drum pattern.
struct DrumLine {
  int key;
  Rhythm rhythm;
};

class Song {
 public:
  Song(std::string title, int beatsPerBar, std::uint32_t seed);

  // A part on its own channel and track; returns its number.
  int part(const std::string& name, int channel, int program, int volume, int pan, int reverb = 40);
  int drums(const std::string& name, int volume);

  long barLength() const { return barLength_; }
  long bar(double n) const { return static_cast<long>(n * static_cast<double>(barLength_)); }
  Dice& dice() { return dice_; }

  void note(int part, long at, long length, int key, int velocity);
  // A phrase played from `at`; `gate` is how much of each note sounds.
  void play(int part, const Scale& scale, const Phrase& p, long at, int velocity,
            double gate = 0.95, int octave = 0);
  // Each chord held for its bar in a close voicing from `low` up.
  void pad(int part, const std::vector<Chord>& chords, long at, int low, int velocity);
  // Each chord struck on the rhythm's steps in a close voicing from `low` up.
  void strum(int part, const std::vector<Chord>& chords, long at, int low, Rhythm rhythm,
             int velocity, double gate = 0.5);
  // A figure over each chord, one token a step: a chord-tone index (0 the
  // root, 3 its octave in a triad), "-" holds the last note, "." rests.
  // `octave` places index 0 that many octaves from the chord's root.
  void figure(int part, const std::vector<Chord>& chords, long at, int octave,
              std::string_view steps, int velocity, double gate = 0.9);
  // The drum pattern for `bars` bars from `at`, a little unevenly played.
  void beat(int part, long at, int bars, const std::vector<DrumLine>& lines, int velocity);
  void hit(int part, long at, int key, int velocity);
  // One of a few tom and snare fills across the last beat or two of the bar at `at`.
  void fill(int part, long at, int velocity);

  // From bar `bar` on the music runs at `factor` times the main tempo.
  void tempoFrom(int bar, double factor);

  // The file, its main tempo set so that `bars` bars play in exactly `seconds`.
  std::string midi(int bars, double seconds) const;
  double mainBeatsPerMinute(int bars, double seconds) const;

 private:
  struct Note {
    long at, length;
    int key, velocity;
  };
  struct Control {
    long at;
    int controller, value;
  };
  struct Part {
    std::string name;
    int channel, program;
    std::vector<Control> controls;
    std::vector<Note> notes;
  };
  MidiTrack track(const Part& p) const;
  double quarterMicros(int bars, double seconds) const;

  std::string title_;
  int beatsPerBar_;
  long barLength_;
  Dice dice_;
  std::vector<Part> parts_;
  std::vector<std::pair<int, double>> tempoChanges_;  // bar, factor
};

}  // namespace grendara::composer
