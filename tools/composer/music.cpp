// The music vocabulary: parsing the written phrases and progressions, and
// laying parts, chords, figures and drums out on the song's tracks.
#include "music.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace grendara::composer {
namespace {

// Turns short written texts into notes measured in ticks and gathers them in a Song, which gives
// out one MIDI file. The parsers throw on a token they cannot read. The placing methods all end in
// note(), which adds to a part that part() or drums() must have created first. Variation comes
// from seeded Dice, so the order of the calls that roll is part of the composition. Tempo is
// settled last: midi() derives the main tempo from the wanted length and writes one track per part
// after the tempo map.
constexpr long kQuarter = kTicksPerQuarter;

// Floor division, so degree 0 is below the tonic and index -1 below the root.
int floorDiv(int a, int b) {
  // C++ division cuts toward zero, so a remainder with mixed signs needs one less: -1 / 7 gives 0
  // and becomes -1. floorMod(-1, 7) is then 6, a valid index into the steps.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int floorMod(int a, int b) {
  return a - b * floorDiv(a, b);
}

// Splits at spaces and newlines only; a tab would stay inside a word. The views point into the
// text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

[[noreturn]] void bad(const char* what, std::string_view token) {
  throw std::invalid_argument(std::string(what) + " \"" + std::string(token) + "\"");
}

// Reads "#" or "b" and a number from the front of `token`.
void degreeOf(std::string_view& token, int& accidental, int& degree) {
  accidental = 0;
  if (!token.empty() && (token[0] == '#' || token[0] == 'b')) {
    accidental = token[0] == '#' ? 1 : -1;
    token.remove_prefix(1);
  }
  std::size_t digits = 0;
  while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') ++digits;
  if (digits == 0) bad("no degree in", token);
  degree = std::stoi(std::string(token.substr(0, digits)));
  token.remove_prefix(digits);
}

long lengthOf(std::string_view token, std::string_view whole) {
  if (token.empty()) bad("no length in", whole);
  long length = 0;
  switch (token[0]) {
    case 'w':
      length = 4 * kQuarter;
      break;
    case 'h':
      length = 2 * kQuarter;
      break;
    case 'q':
      length = kQuarter;
      break;
    case 'e':
      length = kQuarter / 2;
      break;
    case 's':
      length = kQuarter / 4;
      break;
    default:
      bad("bad length in", whole);
  }
  // A dot adds half, so "q." lasts three eighths. A t leaves two thirds, so three "et" fill one
  // quarter.
  for (char c : token.substr(1)) {
    if (c == '.') {
      length += length / 2;
    } else if (c == 't') {
      length = length * 2 / 3;
    } else {
      bad("bad length in", whole);
    }
  }
  return length;
}

}  // namespace

// n must be above zero. Each call moves the state on, so one extra roll changes the rolls after
// it. A state of zero would stay zero and give 0 each time.
int Dice::below(int n) {
  // xorshift32: small, and the same on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
}

Scale major(int tonic) {
  return {tonic, {0, 2, 4, 5, 7, 9, 11}};
}
Scale minor(int tonic) {
  return {tonic, {0, 2, 3, 5, 7, 8, 10}};
}

// Degree 1 is the tonic and 8 the tonic an octave up. For degree 0 in major, d is -1, which gives
// tonic - 12 + 11, a semitone below the tonic.
int Scale::key(int degree, int accidental) const {
  const int d = degree - 1;
  return tonic + 12 * floorDiv(d, 7) + steps[floorMod(d, 7)] + accidental;
}

// Indexes past the tones continue in the next octave: with tones 0, 4, 7, index 3 is root + 12 and
// index -1 is root + 7 - 12. A chord needs at least one tone, as their number is the divisor.
int Chord::key(int index) const {
  const int n = static_cast<int>(tones.size());
  return root + tones[floorMod(index, n)] + 12 * floorDiv(index, n);
}

std::vector<Chord> progression(const Scale& scale, std::string_view text) {
  std::vector<Chord> chords;
  for (std::string_view token : words(text)) {
    if (token == "|") continue;
    const std::string_view whole = token;
    int accidental = 0, degree = 0;
    degreeOf(token, accidental, degree);
    const int base = scale.key(degree);
    // Takes every other scale degree and measures from the unaltered root, so the scale decides
    // the kind of chord: degree 2 in major gives 0, 3, 7, a minor triad.
    auto stacked = [&](int count) {
      std::vector<int> tones;
      for (int i = 0; i < count; ++i) tones.push_back(scale.key(degree + 2 * i) - base);
      return tones;
    };
    // The tones are offsets, so an accidental moves the whole chord: "b7M" in major has its root
    // at tonic + 10 and the tones 0, 4, 7 above it.
    Chord chord{base + accidental, {}};
    const char quality = token.empty() ? ' ' : token[0];
    if (token.size() > 1) bad("bad chord", whole);
    switch (quality) {
      case ' ':
        chord.tones = stacked(3);
        break;
      case '7':
        chord.tones = stacked(4);
        break;
      case 'M':
        chord.tones = {0, 4, 7};
        break;
      case 'm':
        chord.tones = {0, 3, 7};
        break;
      case 'S':
        chord.tones = {0, 5, 7};
        break;
      case 'P':
        chord.tones = {0, 7};
        break;
      case 'D':
        chord.tones = {0, 4, 7, 10};
        break;
      default:
        bad("bad chord", whole);
    }
    while (chord.root >= scale.tonic + 12) chord.root -= 12;
    while (chord.root < scale.tonic) chord.root += 12;
    // By now the root lies between tonic and tonic + 11: "b1" starts at tonic - 1 and is lifted to
    // tonic + 11.
    chords.push_back(chord);
  }
  return chords;
}

// The length so far doubles as the position of the next note. A note is written as accidental,
// degree, octave marks, length, as in "#4'e". A bar line adds no time and only checks that the
// bars before it are full, so a last bar without one goes unchecked.
Phrase phrase(std::string_view text, long barLength) {
  Phrase p;
  for (std::string_view token : words(text)) {
    const std::string_view whole = token;
    if (token == "|") {
      if (p.length % barLength != 0) bad("bar line inside a bar at", whole);
      continue;
    }
    if (token[0] == 'r') {
      p.length += lengthOf(token.substr(1), whole);
      continue;
    }
    if (token[0] == '_') {  // a tie: the last note sounds on
      // The last note must end exactly here, so a tie at the start or after a rest throws.
      if (p.tones.empty() || p.tones.back().at + p.tones.back().length != p.length)
        bad("nothing to tie in", whole);
      const long extra = lengthOf(token.substr(1), whole);
      p.tones.back().length += extra;
      p.length += extra;
      continue;
    }
    Tone tone{};
    degreeOf(token, tone.accidental, tone.degree);
    while (!token.empty() && (token[0] == '\'' || token[0] == ',')) {
      // Seven degrees make an octave: "5'" becomes 12 and "1," becomes -6, which Scale::key turns
      // back into octaves.
      tone.degree += token[0] == '\'' ? 7 : -7;
      token.remove_prefix(1);
    }
    tone.at = p.length;
    tone.length = lengthOf(token, whole);
    p.length += tone.length;
    p.tones.push_back(tone);
  }
  return p;
}

Phrase operator+(Phrase a, const Phrase& b) {
  for (Tone t : b.tones) {
    // Uses a's full length, closing rests included, so that length may grow only after the loop.
    t.at += a.length;
    a.tones.push_back(t);
  }
  a.length += b.length;
  return a;
}

// Moves by scale degrees, not semitones, so the intervals follow the scale; accidentals stay on
// their notes.
Phrase shifted(Phrase p, int degrees) {
  for (Tone& t : p.tones) t.degree += degrees;
  return p;
}

// Notes shorter than a quarter are copied without a roll. A replacement fills exactly the time of
// its note, so later starts and the phrase's length hold.
Phrase ornamented(const Phrase& p, Dice& dice, int percent) {
  Phrase out;
  out.length = p.length;
  for (std::size_t i = 0; i < p.tones.size(); ++i) {
    const Tone& t = p.tones[i];
    const Tone* next = i + 1 < p.tones.size() ? &p.tones[i + 1] : nullptr;
    if (t.length < kQuarter || !dice.chance(percent)) {
      out.tones.push_back(t);
      continue;
    }
    const long half = t.length / 2, quarter = t.length / 4;
    const int way = dice.below(3);
    if (way == 0) {
      // A turn: the note, the note above, the note again.
      out.tones.push_back({t.degree, t.accidental, t.at, half});
      out.tones.push_back({t.degree + 1, 0, t.at + half, quarter});
      // The last piece takes what is left, so rounding loses nothing: 482 ticks become 241, 120
      // and 121.
      out.tones.push_back(
          {t.degree, t.accidental, t.at + half + quarter, t.length - half - quarter});
    } else if (way == 1 && next && std::abs(next->degree - t.degree) == 2) {
      // A passing note into the next one.
      out.tones.push_back({t.degree, t.accidental, t.at, half});
      out.tones.push_back({(t.degree + next->degree) / 2, 0, t.at + half, t.length - half});
    } else if (next) {
      // The next note sounds early.
      out.tones.push_back({t.degree, t.accidental, t.at, t.length - quarter});
      out.tones.push_back({next->degree, next->accidental, t.at + t.length - quarter, quarter});
    } else {
      // The final note has no next one to lead into, so it stays as written unless the turn was
      // rolled.
      out.tones.push_back(t);
    }
  }
  return out;
}

// Keeps the notes that start at `from` or later but before `to`, and cuts those that ring past
// `to`. A note begun before `from` is dropped even if it still sounds there.
Phrase excerpt(const Phrase& p, long from, long to) {
  Phrase out;
  out.length = to - from;
  for (Tone t : p.tones) {
    if (t.at < from || t.at >= to) continue;
    t.at -= from;
    t.length = std::min(t.length, out.length - t.at);
    out.tones.push_back(t);
  }
  return out;
}

Song::Song(std::string title, int beatsPerBar, std::uint32_t seed)
    : title_(std::move(title)),
      beatsPerBar_(beatsPerBar),
      barLength_(beatsPerBar * kQuarter),
      dice_(seed) {}

// Returns the index by which the placing methods know the part. Controllers 7, 10 and 91 are
// MIDI's volume, pan and reverb, set at tick 0.
int Song::part(const std::string& name, int channel, int program, int volume, int pan, int reverb) {
  parts_.push_back({name, channel, program, {{0, 7, volume}, {0, 10, pan}, {0, 91, reverb}}, {}});
  return static_cast<int>(parts_.size()) - 1;
}

int Song::drums(const std::string& name, int volume) {
  // Channel 9, counted from 0, is the General MIDI drum channel. track() sends no program change
  // for it, so the 0 has no effect; pan 64 is the centre.
  return part(name, 9, 0, volume, 64, 30);
}

void Song::note(int part, long at, long length, int key, int velocity) {
  // Velocity stays at 1 or more because a MIDI note-on with velocity 0 means note off. at() throws
  // for an unknown part.
  parts_.at(part).notes.push_back({at, std::max(length, 20L), key, std::clamp(velocity, 1, 127)});
}

void Song::play(int part, const Scale& scale, const Phrase& p, long at, int velocity, double gate,
                int octave) {
  for (const Tone& t : p.tones) {
    const long when = at + t.at;
    // Downbeats lean a little, and no two notes come out quite alike.
    int v = velocity + (when % barLength_ == 0 ? 8 : when % kQuarter == 0 ? 3 : 0);
    // Adds -3 to 3, so velocity 90 on a downbeat comes out between 95 and 101.
    v += dice_.below(7) - 3;
    note(part, when, static_cast<long>(static_cast<double>(t.length) * gate),
         scale.key(t.degree, t.accidental) + 12 * octave, v);
  }
}

namespace {

// Folds each tone into the octave from `low` up, which keeps successive chords close together.
// Root 67 with tones 0, 4, 7 and low 60 gives 67, 71 and 74, and the last drops to 62. Tones that
// meet on one key are kept once.
std::vector<int> voicing(const Chord& chord, int low) {
  std::vector<int> keys;
  for (int tone : chord.tones) {
    int k = chord.root + tone;
    while (k < low) k += 12;
    while (k >= low + 12) k -= 12;
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Zero stands for no stroke, and the callers skip it. From velocity 80, X gives 98, x 80 and o 48.
int stepVelocity(char c, int velocity) {
  switch (c) {
    case 'X':
      return velocity + 18;
    case 'x':
      return velocity;
    case 'o':
      return velocity * 3 / 5;
    default:
      return 0;
  }
}

}  // namespace

// Each chord lasts one bar less 10 ticks, which leaves a gap before a key that the next chord
// shares.
void Song::pad(int part, const std::vector<Chord>& chords, long at, int low, int velocity) {
  for (std::size_t i = 0; i < chords.size(); ++i) {
    for (int k : voicing(chords[i], low))
      note(part, at + static_cast<long>(i) * barLength_, barLength_ - 10, k, velocity);
  }
}

void Song::strum(int part, const std::vector<Chord>& chords, long at, int low, Rhythm rhythm,
                 int velocity, double gate) {
  // The rhythm spans one bar and repeats for each chord: 16 characters in a bar of four beats are
  // sixteenths. It must not be empty, as its size is the divisor.
  const long step = barLength_ / static_cast<long>(rhythm.size());
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const std::vector<int> keys = voicing(chords[i], low);
    for (std::size_t s = 0; s < rhythm.size(); ++s) {
      const int v = stepVelocity(rhythm[s], velocity);
      if (v == 0) continue;
      const long when = at + static_cast<long>(i) * barLength_ + static_cast<long>(s) * step;
      for (int k : keys) note(part, when, static_cast<long>(step * gate), k, v);
    }
  }
}

// Each token takes an equal share of the bar: a number starts that chord tone, "-" holds it and
// "." ends it. In four beats "0 - 2 ." plays the root for two beats and tone 2 for one, then
// rests. The same steps are read against each chord in turn.
void Song::figure(int part, const std::vector<Chord>& chords, long at, int octave,
                  std::string_view steps, int velocity, double gate) {
  const std::vector<std::string_view> tokens = words(steps);
  const long step = barLength_ / static_cast<long>(tokens.size());
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const long start = at + static_cast<long>(i) * barLength_;
    int key = -1;
    long from = 0, length = 0;
    auto flush = [&] {
      if (key >= 0) {
        const int accent = from == start ? 8 : 0;
        note(part, from, static_cast<long>(static_cast<double>(length) * gate), key,
             velocity + accent + dice_.below(5) - 2);
      }
      key = -1;
    };
    for (std::size_t s = 0; s < tokens.size(); ++s) {
      const std::string_view t = tokens[s];
      const long when = start + static_cast<long>(s) * step;
      if (t == "-") {
        if (key >= 0) length += step;
      } else if (t == ".") {
        flush();
      } else {
        flush();
        key = chords[i].key(std::stoi(std::string(t))) + 12 * octave;
        from = when;
        length = step;
      }
    }
    // Ends the held note with its bar, so nothing sounds into the next chord and a "-" at the
    // start of a bar holds nothing.
    flush();
  }
}

void Song::beat(int part, long at, int bars, const std::vector<DrumLine>& lines, int velocity) {
  for (int b = 0; b < bars; ++b) {
    for (const DrumLine& line : lines) {
      // Each line divides the bar by its own character count, so 12 steps can run against 16.
      const long step = barLength_ / static_cast<long>(line.rhythm.size());
      for (std::size_t s = 0; s < line.rhythm.size(); ++s) {
        const int v = stepVelocity(line.rhythm[s], velocity);
        if (v == 0) continue;
        note(part, at + b * barLength_ + static_cast<long>(s) * step, std::min(step, 100L),
             line.key, v + dice_.below(9) - 4);
      }
    }
  }
}

void Song::hit(int part, long at, int key, int velocity) {
  note(part, at, 100, key, velocity);
}

// Plays one of four fills at the end of the bar that starts at `at`; in four beats a fill of two
// begins on the third. It adds to a beat already written there, and track() keeps the louder of
// two strokes that meet on one drum.
void Song::fill(int part, long at, int velocity) {
  struct Fill {
    int beats;
    std::vector<DrumLine> lines;  // over those last beats
  };
  static const Fill fills[] = {
      {1, {{drum::snare, "oxxX"}}},
      {2,
       {{drum::highTom, "xx......"},
        {drum::midTom, "..xx...."},
        {drum::lowTom, "....xx.."},
        {drum::lowFloorTom, "......xX"}}},
      {1, {{drum::snare, "xx.."}, {drum::midTom, "..x."}, {drum::lowFloorTom, "...X"}}},
      {2, {{drum::snare, "o.o.x.xxxxxX"}}},
  };
  // The number rolled must match the size of the table above.
  const Fill& f = fills[dice_.below(4)];
  const long from = at + barLength_ - f.beats * kQuarter;
  for (const DrumLine& line : f.lines) {
    const long step = f.beats * kQuarter / static_cast<long>(line.rhythm.size());
    for (std::size_t s = 0; s < line.rhythm.size(); ++s) {
      const int v = stepVelocity(line.rhythm[s], velocity);
      if (v > 0) note(part, from + static_cast<long>(s) * step, std::min(step, 100L), line.key, v);
    }
  }
}

// Calls must come in bar order, because quarterMicros ends each stretch at the bar of the next
// entry. A factor above 1 is faster, and zero is not allowed.
void Song::tempoFrom(int bar, double factor) {
  tempoChanges_.push_back({bar, factor});
}

double Song::quarterMicros(int bars, double seconds) const {
  // Each stretch between tempo changes takes quarters x main / factor; the
  // main tempo is what makes them add up to the length.
  std::vector<std::pair<int, double>> changes{{0, 1.0}};
  changes.insert(changes.end(), tempoChanges_.begin(), tempoChanges_.end());
  double weighted = 0;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const int until = i + 1 < changes.size() ? changes[i + 1].first : bars;
    // With 40 bars of four beats and factor 2 from bar 20, this adds 80 and then 40. For 60
    // seconds the main quarter is 60e6 / 120 = 500000 microseconds, or 120 beats a minute.
    weighted += (until - changes[i].first) * beatsPerBar_ / changes[i].second;
  }
  return seconds * 1e6 / weighted;
}

double Song::mainBeatsPerMinute(int bars, double seconds) const {
  return 60e6 / quarterMicros(bars, seconds);
}

MidiTrack Song::track(const Part& p) const {
  MidiTrack t(p.name);
  if (p.channel != 9) t.program(0, p.channel, p.program);
  for (const Control& c : p.controls) t.control(c.at, p.channel, c.controller, c.value);
  // A key struck again ends the stroke before: a MIDI key is either down or
  // up, and two lines may meet on one key. Of two strokes at once the
  // louder stays.
  std::vector<Note> notes = p.notes;
  // Brings the strokes of one key together in time order, the loudest first among those at one
  // tick. Full ties keep the order they were written in. The track therefore receives its notes
  // key by key, not in time order.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.at != b.at) return a.at < b.at;
    return a.velocity > b.velocity;
  });
  for (std::size_t i = 0; i < notes.size(); ++i) {
    Note n = notes[i];
    if (i > 0 && notes[i - 1].key == n.key && notes[i - 1].at == n.at) continue;
    // Finds the next later stroke on this key, past any at the same tick. With strokes at 0 and
    // 60, a first one of 100 ticks is cut to 60.
    std::size_t j = i + 1;
    while (j < notes.size() && notes[j].key == n.key && notes[j].at == n.at) ++j;
    if (j < notes.size() && notes[j].key == n.key)
      n.length = std::min(n.length, notes[j].at - n.at);
    t.note(n.at, n.length, p.channel, n.key, n.velocity);
  }
  return t;
}

std::string Song::midi(int bars, double seconds) const {
  const double main = quarterMicros(bars, seconds);
  MidiTrack tempoMap(title_);
  tempoMap.timeSignature(0, beatsPerBar_, 4);
  // Tempo is stored in whole microseconds per quarter, so the playing time can miss the wanted
  // length by a tiny amount.
  tempoMap.tempo(0, std::lround(main));
  for (const auto& [bar, factor] : tempoChanges_)
    tempoMap.tempo(bar * barLength_, std::lround(main / factor));
  std::vector<MidiTrack> tracks{tempoMap};
  for (const Part& p : parts_) tracks.push_back(track(p));
  return midiFile(tracks, bars * barLength_);
}

}  // namespace grendara::composer
