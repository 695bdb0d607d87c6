// The four tracks. Each is laid out section by section: a theme, its
// variations in other voices and ornaments, a contrasting middle, breaks
// and a coda, so that four minutes never sound like one loop.
#include "tracks.h"

#include "music.h"

namespace grendara::composer {
namespace {

// General MIDI programs (0-based).
namespace gm {
// Composes four pieces, each in a function that declares its parts, writes its chord progressions
// and phrases as text, and then lays them out section by section. A section's start in ticks is
// kept in at, and melody, chords, bass and drums placed from that same value stay aligned because
// a progression has one chord a bar. The Song gathers the notes, the tempo changes and the state
// of the dice, and finish turns it into a Composition, so that call comes last. The pieces share
// helpers but no state.
constexpr int glockenspiel = 9, musicBox = 10, tubularBells = 14, churchOrgan = 19,
              nylonGuitar = 24, distortionGuitar = 30, fretlessBass = 35, synthBass = 38,
              cello = 42, contrabass = 43, harp = 46, timpani = 47, strings = 48, synthStrings = 50,
              choir = 52, trumpet = 56, tuba = 58, frenchHorn = 60, brass = 61, synthBrass = 62,
              clarinet = 71, piccolo = 72, flute = 73, squareLead = 80, sawLead = 81;
}  // namespace gm

// The same chords as bare fifths, for a distorted guitar.
std::vector<Chord> fifths(std::vector<Chord> chords) {
  // Only the tones change, so roots such as b2 stay put, and major and minor chords become alike.
  // The vector is taken by value, which leaves the caller's full chords for the bass and brass.
  for (Chord& c : chords) c.tones = {0, 7};
  return chords;
}

// The reported tempo and the file are worked out from the same bars and seconds, so they agree.
// The bar count must reach the end of the last section, since MidiTrack::chunk throws on an event
// beyond its end tick.
Composition finish(const Song& song, const char* file, int bars, double seconds) {
  return {file, seconds, bars, song.mainBeatsPerMinute(bars, seconds), song.midi(bars, seconds)};
}

}  // namespace

Composition wish() {
  // The last argument is the seed of the dice, not a length; the playing time is given separately
  // to finish.
  Song s("wish", 4, 260);
  const long bar = s.barLength();
  const Scale key = minor(62);  // D minor
  // After the name come channel, program, volume, pan and reverb. Channels count from 0 and each
  // part has its own; 9 is left free, being General MIDI's percussion channel. A pan below 64
  // leans left, above it right.
  const int flute = s.part("flute", 0, gm::flute, 100, 72, 60);
  const int clarinet = s.part("clarinet", 1, gm::clarinet, 88, 50, 50);
  const int guitar = s.part("guitar", 2, gm::nylonGuitar, 92, 40, 45);
  const int strings = s.part("strings", 3, gm::strings, 72, 88, 70);
  const int bass = s.part("bass", 4, gm::fretlessBass, 96, 60, 30);
  const int box = s.part("music box", 5, gm::musicBox, 80, 96, 80);
  const int kit = s.drums("drums", 78);

  // Eight chords fill an eight-bar section. The closing 5M gives the dominant a major third, where
  // a bare 5 would take the scale's own triad, and so pulls back to the tonic that opens the next
  // verse.
  const auto verse = progression(key, "1 6 3 7 | 1 6 3 5M");
  const auto chorus = progression(key, "4 1 6 5M | 4 1 7 5M");
  const auto bridge = progression(key, "3 7 6 3 | 3 7 4 5M");
  const auto coda = progression(key, "6 7 1 1");
  // Eight bars to match the verse. The line stops on degree 2, the fifth of the 5M chord, so it
  // stays open and leads on instead of closing.
  const Phrase theme = phrase(
      "5h 3q 5q | 8q. 7e 6h | 5q 6e 5e 3h | 4q. 3e 2h | 5h 3q 5q | 6q 8q 10q. 9e | 8q 7e 6e 5h |"
      " 2q. 1e 2h",
      bar);
  const Phrase answer = phrase(
      "8h 7q 6q | 5h. 3q | 4q 6q 8q 10q | 9h. rq | 10q 9q 8q 7q | 8h 5h | 7q 8e 7e 4h | 2w", bar);
  // Written in high degrees so it needs no octave shift: degree 12 here is the same key as degree
  // 5 played one octave up.
  const Phrase descant =
      phrase("12h 11h | 10w | 12h 10h | 11w | 12h 10h | 10h 8h | 12h 10h | 9w", bar);
  const Phrase wander = phrase(
      "10h 9q 8q | 7h. 9q | 8q 6q 4h | 5w | 10h 12q 10q | 9h. 7q | 8q 7q 6q 4q | 5h 2h", bar);
  // The tune reaches the tonic in its third bar and rests in the fourth, while guitar, strings and
  // bass still hold the last chord.
  const Phrase farewell = phrase("8h 6h | 9h 7h | 8w | rw", bar);

  // Indexes into a triad: 0, 1 and 2 are root, third and fifth, and 3, 4 and 5 the same an octave
  // higher. Both figures arch up and back within the bar.
  const char* lilt = "0 1 2 3 4 3 2 1";
  const char* rise = "0 2 3 4 5 4 3 2";
  const DrumLine shaker{drum::shaker, "oxoxoxox"}, kick{drum::kick, "x......."},
      kicks{drum::kick, "x...x..."}, stick{drum::sideStick, "..x...x."},
      ride{drum::ride, "xoxoxoxo"};

  // Intro: the guitar alone, the strings come in.
  s.figure(guitar, {verse.begin(), verse.begin() + 4}, 0, -1, lilt, 62);
  // The iterator pair copies a range of chords, here the third and fourth. Starting at bar 2, they
  // match what the guitar plays in those bars.
  s.pad(strings, {verse.begin() + 2, verse.begin() + 4}, s.bar(2), 57, 50);
  s.beat(kit, s.bar(2), 2, {shaker}, 40);

  // The theme on the flute.
  long at = s.bar(4);
  // The gate is spelled out only to reach the octave argument after it; 0.95 is the default.
  s.play(flute, key, theme, at, 78, 0.95, 1);
  s.figure(guitar, verse, at, -1, lilt, 64);
  s.pad(strings, verse, at, 57, 52);
  // The root is held for six steps of eight and the fifth for the last two, two octaves below the
  // chord's root.
  s.figure(bass, verse, at, -2, "0 - - - - - 2 -", 80);
  s.beat(kit, at, 8, {shaker, kick}, 46);

  // Again, ornamented, the clarinet a third below.
  at = s.bar(12);
  // The dice are shared by the whole song, so adding or moving a random choice here can change the
  // ornaments drawn later, even in sections left untouched.
  s.play(flute, key, ornamented(theme, s.dice(), 40), at, 82, 0.95, 1);
  // Taken from the plain theme, so the clarinet keeps the line steady under the turns. The flute
  // sounds an octave up, which makes the real distance a tenth: degree 3 below degree 12 on the
  // first note.
  s.play(clarinet, key, shifted(theme, -2), at, 62);
  s.figure(guitar, verse, at, -1, lilt, 64);
  s.pad(strings, verse, at, 57, 54);
  s.figure(bass, verse, at, -2, "0 - - 2 3 - 2 -", 82);
  s.beat(kit, at, 8, {shaker, kick, stick}, 50);
  // The section's last bar. The fill is laid over the beat, which runs all eight bars, and leads
  // into the next section.
  s.fill(kit, at + 7 * bar, 60);

  // The answer, a step lower in the heart of the key.
  at = s.bar(20);
  s.hit(kit, at, drum::crash, 62);
  s.play(flute, key, answer, at, 84, 0.95, 1);
  s.figure(guitar, chorus, at, -1, rise, 66);
  s.pad(strings, chorus, at, 57, 58);
  // Root twice, then fifth, then third: a busier line than the verse bass, to move the chorus
  // along.
  s.figure(bass, chorus, at, -2, "0 - - 0 2 - 1 -", 84);
  s.beat(kit, at, 8, {shaker, kicks, stick}, 54);
  s.fill(kit, at + 7 * bar, 64);

  // The clarinet takes the theme; the flute sings above it.
  at = s.bar(28);
  s.play(clarinet, key, theme, at, 80);
  // No octave argument, since the descant is already written high; the full gate joins its long
  // notes. The lower velocity keeps it behind the clarinet's theme.
  s.play(flute, key, descant, at, 64, 1.0);
  s.figure(guitar, verse, at, -1, lilt, 62);
  s.pad(strings, verse, at, 57, 52);
  s.figure(bass, verse, at, -2, "0 - - 2 3 - 2 -", 82);
  s.beat(kit, at, 8, {shaker, kick, stick}, 50);

  // A wander through the major, lightly.
  at = s.bar(36);
  s.play(clarinet, key, wander, at, 76);
  s.figure(guitar, bridge, at, -1, rise, 60);
  s.pad(strings, bridge, at, 60, 50);
  s.figure(bass, bridge, at, -2, "0 - - - - - - -", 78);
  s.beat(kit, at, 8, {shaker}, 44);
  s.fill(kit, at + 7 * bar, 58);

  // The answer once more, fuller.
  at = s.bar(44);
  s.hit(kit, at, drum::crash, 70);
  s.play(flute, key, ornamented(answer, s.dice(), 35), at, 88, 0.95, 1);
  // Like the flute's ornamented line, this comes from the same answer, but without ornaments and
  // two scale steps down.
  s.play(clarinet, key, shifted(answer, -2), at, 64);
  s.figure(guitar, chorus, at, -1, rise, 68);
  s.pad(strings, chorus, at, 57, 62);
  s.figure(bass, chorus, at, -2, "0 - - 0 2 - 1 -", 86);
  s.beat(kit, at, 8, {ride, kicks, stick}, 56);

  // The theme at its fullest.
  at = s.bar(52);
  s.hit(kit, at, drum::crash, 72);
  s.play(flute, key, theme, at, 90, 0.95, 1);
  // Both play the same degrees, the clarinet at its written pitch and the flute an octave above,
  // so this is doubling and not harmony.
  s.play(clarinet, key, theme, at, 70);
  s.figure(guitar, verse, at, -1, lilt, 68);
  s.pad(strings, verse, at, 57, 64);
  s.figure(bass, verse, at, -2, "0 - - 2 3 - 2 -", 86);
  s.beat(kit, at, 8, {ride, kicks, stick}, 58);
  s.fill(kit, at + 7 * bar, 66);

  // Quiet: the music box remembers the theme's first bars.
  at = s.bar(60);
  s.figure(guitar, verse, at, -1, lilt, 56);
  s.pad(strings, verse, at, 57, 44);
  s.figure(bass, verse, at, -2, "0 - - - - - - -", 70);
  s.play(box, key, excerpt(theme, 0, 2 * bar), at, 70, 0.9, 1);
  // An excerpt is moved to its own start, so the offset has to be added back. Bars five and six of
  // the theme return to the fifth and sixth bars of the section, over the chords they were written
  // for; the box is silent in between.
  s.play(box, key, excerpt(theme, 4 * bar, 6 * bar), at + 4 * bar, 66, 0.9, 1);
  s.beat(kit, at + 4 * bar, 4, {shaker}, 38);

  // The theme a last time, plainly.
  at = s.bar(68);
  s.play(flute, key, theme, at, 76, 0.95, 1);
  s.play(clarinet, key, shifted(theme, -2), at, 58);
  s.figure(guitar, verse, at, -1, lilt, 60);
  s.pad(strings, verse, at, 57, 50);
  s.figure(bass, verse, at, -2, "0 - - - - - 2 -", 78);
  s.beat(kit, at, 8, {shaker, kick}, 42);

  // Farewell, slowing to the end.
  at = s.bar(76);
  s.play(flute, key, farewell, at, 72, 1.0, 1);
  // The chord opens over four steps and its last note is held for the other four, which calms the
  // motion as the tempo falls.
  s.figure(guitar, coda, at, -1, "0 2 3 4 - - - -", 58);
  s.pad(strings, coda, at, 57, 48);
  s.figure(bass, coda, at, -2, "0 - - - - - - -", 72);
  // The factors are all relative to the main tempo and do not multiply together. The last four
  // bars take as long as about 4.9 bars at full speed, and the main tempo is set a little faster
  // so the total still comes to 260 seconds.
  s.tempoFrom(76, 0.94);
  s.tempoFrom(78, 0.8);
  s.tempoFrom(79, 0.65);
  // 80 is the farewell's start at bar 76 plus its four bars; a section added or lengthened must
  // move this number too.
  return finish(s, "wish.mid", 80, 260);
}

Composition hdlkahol() {
  Song s("hdlkahol", 4, 300);
  const long bar = s.barLength();
  // The march and the storm share their notes, D minor being the relative minor of F; the trio
  // lies a fourth higher than home.
  const Scale home = major(65);   // F major
  const Scale trio = major(70);   // B-flat major
  const Scale storm = minor(62);  // D minor
  const int trumpet = s.part("trumpet", 0, gm::trumpet, 100, 60, 40);
  const int horns = s.part("horns", 1, gm::frenchHorn, 94, 76, 50);
  const int brass = s.part("brass", 2, gm::brass, 80, 44, 40);
  const int tuba = s.part("tuba", 3, gm::tuba, 100, 64, 30);
  const int piccolo = s.part("piccolo", 4, gm::piccolo, 80, 84, 50);
  const int timpani = s.part("timpani", 5, gm::timpani, 96, 64, 50);
  const int glock = s.part("glockenspiel", 6, gm::glockenspiel, 70, 90, 60);
  const int kit = s.drums("drums", 88);

  const auto intro = progression(home, "1 1 5 5");
  // Sixteen chords for the sixteen-bar tune. The storm's progression has only eight, so its
  // sections lay it down twice.
  const auto march = progression(home, "1 1 4 1 | 1 6 2 5 | 1 1 4 1 | 1 4 5 1");
  const auto trioChords = progression(trio, "1 5 1 4 | 1 5 2 5 | 1 5 1 4 | 1 5 1 1");
  const auto stormChords = progression(storm, "1 1 6 5M | 1 1 4 5M");
  const auto coda = progression(home, "4 5 1 1");
  const Phrase tune = phrase(
      "5q. 5e 8q 5q | 6e 5e 4e 3e 5h | 4q. 4e 6q 8q | 7e 8e 9e 8e 5h |"
      " 5q. 5e 8q 10q | 10e 9e 8e 6e 8h | 9q. 8e 7q 6q | 5h. rq |"
      " 5q. 5e 8q 5q | 6e 5e 4e 3e 5h | 4q. 4e 6q 8q | 7e 8e 9e 8e 5h |"
      " 5q. 5e 8q 10q | 10e 9e 8e 6e 4h | 7q. 9e 9q 7q | 8h. rq",
      bar);
  const Phrase song = phrase(
      "3h 5h | 4q 3q 2h | 1q 3q 5q 8q | 8h 6h | 5q. 6e 5q 3q | 2h. 4q | 2q 3q 4q 2q | 2w |"
      " 3h 5h | 4q 3q 2h | 1q 3q 5q 8q | 8h 6h | 5q. 6e 8q 6q | 5h 4q 2q | 3q 2q 1q 2q | 1w",
      bar);
  // The raised seventh falls in bars four and eight, where the harmony is 5M and needs it as its
  // major third. The last bar, #7 9 12, spells out that chord.
  const Phrase gale = phrase(
      "1e 3e 5e 8e 7e 5e 3e 5e | 6e 5e 4e 3e 2q 1q | 6q 8q 10q. 9e | 9e 8e #7e 8e 9h |"
      " 8e 9e 10e 8e 9e 10e 12e 10e | 12q 10q 8h | 11e 10e 9e 8e 10e 9e 8e 6e | #7q 9q 12h",
      bar);
  const Phrase fanfare = phrase("8q. 8e 10q 8q | 9q. 9e 7q 5q | 8q 5q 8q 10q | 8w", bar);

  // Sixteen steps to a bar of four beats make each step a sixteenth: the bass drum lands on beats
  // one and three, the trio's side stick on two and four.
  const DrumLine snare{drum::snare, "X..ox..ox.oox.x."}, snareBusy{drum::snare, "X.oox.oox.oox.xx"},
      bassDrum{drum::kick, "x.......x......."}, trioSnare{drum::sideStick, "....x.......x..."},
      roll{drum::snare, "xxxxxxxxxxxxxxxx"}, stormSnare{drum::snare, "x.x.x.xxx.x.x.xx"},
      stormKick{drum::kick, "x...x...x...x..."};

  // The band's accompaniment under one stretch of chords: oom on the tuba, pah on the brass.
  auto oomPah = [&](const std::vector<Chord>& chords, long at, int velocity) {
    // The two patterns interlock, tuba on steps one and three, brass on two and four. One velocity
    // sets the balance: 78 gives the tuba 84 and the brass 68.
    s.figure(tuba, chords, at, -2, "0 . 2 .", velocity + 6, 0.6);
    s.strum(brass, chords, at, 58, ".x.x", velocity - 10, 0.4);
  };
  // The first crash falls on the section's opening bar. Sixteen bars with a step of 8 give two
  // crashes, at offsets 0 and 8.
  auto crashEvery = [&](long at, int bars, int every, int velocity) {
    for (int b = 0; b < bars; b += every) s.hit(kit, at + b * bar, drum::crash, velocity);
  };

  // Drums and timpani call the band together.
  for (int b = 0; b < 4; ++b) s.beat(kit, s.bar(b), 1, {roll}, 40 + 12 * b);
  s.figure(timpani, intro, 0, -1, "0 . . . 2 . . .", 80);
  // The brass joins for the second half of the intro, and so takes its last two chords.
  s.strum(brass, {intro.begin() + 2, intro.end()}, s.bar(2), 58, "X.......X...X...", 84, 0.3);

  // The march tune on the trumpet.
  long at = s.bar(4);
  crashEvery(at, 16, 8, 84);
  // A gate of 0.7 leaves a gap after each note for a marching touch; the trio's song uses 0.95 to
  // flow.
  s.play(trumpet, home, tune, at, 88, 0.7);
  oomPah(march, at, 78);
  s.beat(kit, at, 16, {snare, bassDrum}, 66);
  s.fill(kit, at + 15 * bar, 80);

  // Again with the horns in thirds, the glockenspiel joining halfway.
  at = s.bar(20);
  crashEvery(at, 16, 8, 88);
  s.play(trumpet, home, ornamented(tune, s.dice(), 25), at, 92, 0.7);
  s.play(horns, home, shifted(tune, -2), at, 76, 0.8);
  // The cut and the offset are both eight bars, so the glockenspiel doubles the second half of the
  // tune in step with the trumpet, an octave higher.
  s.play(glock, home, excerpt(tune, 8 * bar, 16 * bar), at + 8 * bar, 70, 0.5, 1);
  oomPah(march, at, 82);
  s.beat(kit, at, 16, {snareBusy, bassDrum}, 70);
  s.fill(kit, at + 15 * bar, 84);

  // The trio: the horns sing in B-flat, the piccolo above them the second time.
  at = s.bar(36);
  // The trio's tonic is key 70, five above home. An octave down it becomes 58, a warmer place for
  // the horns.
  s.play(horns, trio, song, at, 86, 0.95, -1);
  s.play(piccolo, trio, excerpt(song, 8 * bar, 16 * bar), at + 8 * bar, 72, 0.9, 1);
  s.figure(tuba, trioChords, at, -2, "0 . 2 .", 80, 0.7);
  s.strum(brass, trioChords, at, 58, ".x.x", 62, 0.5);
  s.beat(kit, at, 16, {trioSnare, bassDrum}, 58);

  // A drum break.
  at = s.bar(52);
  s.beat(kit, at, 3, {snareBusy, bassDrum}, 78);
  // This is the break's third bar, 54. The fill ends the busy pattern there and leads into the
  // roll that has bar 55 to itself.
  s.fill(kit, at + 3 * bar - bar, 86);
  s.beat(kit, at + 3 * bar, 1, {roll}, 82);
  // Built on the spot for the four bars of the break: two strokes on the root, then two on the
  // fifth.
  s.figure(timpani, progression(home, "1 5 1 5"), at, -1, "0 . 0 . 2 . 2 .", 84);

  // A storm in D minor, the trumpet first, the horns ornamenting it after.
  at = s.bar(56);
  crashEvery(at, 16, 4, 86);
  s.play(trumpet, storm, gale, at, 90, 0.8);
  // For the second eight bars the tune passes to the horns. The trumpet stays a third above them,
  // quieter at 70 than in its own turn at 90.
  s.play(horns, storm, ornamented(gale, s.dice(), 30), at + 8 * bar, 88, 0.85);
  s.play(trumpet, storm, shifted(gale, 2), at + 8 * bar, 70, 0.8);
  // The storm's chords last eight bars, so each half of the section starts them afresh.
  for (int half = 0; half < 2; ++half) {
    const long from = at + half * 8 * bar;
    s.figure(tuba, stormChords, from, -2, "0 . 0 . 2 . 0 .", 88, 0.6);
    s.strum(brass, stormChords, from, 57, ".x.x.x.x", 70, 0.4);
    s.figure(timpani, stormChords, from, -1, "0 . . . 0 . 2 .", 78);
  }
  s.beat(kit, at, 16, {stormSnare, stormKick}, 70);
  s.fill(kit, at + 15 * bar, 88);

  // The tune comes home on the horns, the trumpet in thirds above the second time.
  at = s.bar(72);
  crashEvery(at, 16, 8, 84);
  s.play(horns, home, tune, at, 90, 0.8);
  s.play(glock, home, excerpt(tune, 0, 8 * bar), at, 66, 0.5, 1);
  // The excerpt is cut first and then raised two steps, so the trumpet joins for the second half
  // only, a third above the horns.
  s.play(trumpet, home, shifted(excerpt(tune, 8 * bar, 16 * bar), 2), at + 8 * bar, 76, 0.7);
  oomPah(march, at, 80);
  s.beat(kit, at, 16, {snare, bassDrum}, 68);
  s.fill(kit, at + 15 * bar, 84);

  // The trio once more, trumpet and piccolo.
  at = s.bar(88);
  s.play(trumpet, trio, song, at, 84, 0.9);
  s.play(piccolo, trio, ornamented(song, s.dice(), 30), at, 66, 0.9, 1);
  // With the horns an octave down and two steps below the tune, they sound a tenth under the
  // trumpet, leaving room between the voices.
  s.play(horns, trio, shifted(song, -2), at, 70, 0.95, -1);
  s.figure(tuba, trioChords, at, -2, "0 . 2 .", 82, 0.7);
  s.strum(brass, trioChords, at, 58, ".x.x", 66, 0.5);
  s.beat(kit, at, 16, {trioSnare, bassDrum}, 62);

  // A second break: brass stabs and the timpani.
  at = s.bar(104);
  // 5D adds the seventh to the last chord. The timpani line below uses a plain 5, as its figure
  // touches only index 0, the root, which is the same.
  s.strum(brass, progression(home, "1 4 5 5D"), at, 58, "X...X...X.X.X...", 88, 0.3);
  s.figure(timpani, progression(home, "1 4 5 5"), at, -1, "0 . . . 0 0 0 0", 86);
  // The bass drum stops after three bars so that the fourth belongs to the snare roll into the
  // storm.
  s.beat(kit, at, 3, {bassDrum}, 80);
  s.beat(kit, at + 3 * bar, 1, {roll}, 86);

  // The storm again, the horns leading this time.
  at = s.bar(108);
  crashEvery(at, 16, 4, 88);
  s.play(horns, storm, gale, at, 92, 0.85);
  // Roles are reversed from the first storm: the horns open, then the trumpet takes the ornamented
  // line while the horns follow a third below with the plain one.
  s.play(trumpet, storm, ornamented(gale, s.dice(), 30), at + 8 * bar, 92, 0.8);
  s.play(horns, storm, shifted(gale, -2), at + 8 * bar, 76, 0.85);
  for (int half = 0; half < 2; ++half) {
    const long from = at + half * 8 * bar;
    s.figure(tuba, stormChords, from, -2, "0 . 0 . 2 . 0 .", 90, 0.6);
    s.strum(brass, stormChords, from, 57, ".x.x.x.x", 72, 0.4);
    s.figure(timpani, stormChords, from, -1, "0 . . . 0 . 2 .", 80);
  }
  s.beat(kit, at, 16, {stormSnare, stormKick}, 72);
  s.fill(kit, at + 15 * bar, 90);

  // Everyone on the tune.
  at = s.bar(124);
  crashEvery(at, 16, 4, 90);
  s.play(trumpet, home, tune, at, 96, 0.7);
  s.play(horns, home, shifted(tune, -2), at, 82, 0.8);
  // The piccolo alone is ornamented here, an octave up, while trumpet and horns keep the plain
  // tune and its thirds.
  s.play(piccolo, home, ornamented(tune, s.dice(), 20), at, 68, 0.6, 1);
  oomPah(march, at, 86);
  s.beat(kit, at, 16, {snareBusy, bassDrum}, 74);
  s.fill(kit, at + 15 * bar, 90);

  // The fanfare, held back at the very end.
  at = s.bar(140);
  s.play(trumpet, home, fanfare, at, 100, 0.8);
  s.play(horns, home, shifted(fanfare, -2), at, 86, 0.85);
  s.strum(brass, coda, at, 58, "x.x.", 84, 0.5);
  s.figure(tuba, coda, at, -2, "0 . 2 .", 92, 0.7);
  s.figure(timpani, coda, at, -1, "0 . 2 .", 84);
  // The pattern covers three bars of the four, leaving the last for a single crash and kick.
  s.beat(kit, at, 3, {snare, bassDrum}, 76);
  s.hit(kit, at + 3 * bar, drum::crash, 100);
  s.hit(kit, at + 3 * bar, drum::kick, 100);
  // One bar at 0.88 and the final one at 0.7 of the main tempo; the main tempo makes up the lost
  // time.
  s.tempoFrom(142, 0.88);
  s.tempoFrom(143, 0.7);
  return finish(s, "hdlkahol.mid", 144, 300);
}

Composition destruct() {
  Song s("destruct", 4, 203);
  const long bar = s.barLength();
  const Scale key = minor(64);  // E minor, with the flat second of the Phrygian
  const int lead = s.part("square lead", 0, gm::squareLead, 66, 64, 30);
  const int saw = s.part("saw lead", 1, gm::sawLead, 58, 80, 30);
  const int guitar = s.part("guitar", 2, gm::distortionGuitar, 52, 40, 20);
  const int bass = s.part("bass", 3, gm::synthBass, 76, 64, 10);
  const int strings = s.part("strings", 4, gm::synthStrings, 64, 90, 60);
  const int stabs = s.part("brass", 5, gm::synthBrass, 58, 52, 30);
  const int kit = s.drums("drums", 72);

  // In b2M the scale's second degree is lowered and given a major triad: F major in E minor, a
  // semitone above the tonic.
  const auto intro = progression(key, "1 1 1 1 | 1 1 b2M b2M");
  const auto run = progression(key, "1 1 6 7 | 1 1 6 b2M");
  const auto climb = progression(key, "6 7 1 1 | 6 7 5M 5M");
  const auto dread = progression(key, "1 b2M 1 b2M | 6 b2M 7 5M | 1 b2M 1 b2M | 6 7 5M 5M");
  const auto outro = progression(key, "1 1 b2M b2M | 1 1 b2M 1");
  // The closing bar circles b9, the root of the b2M chord that ends the eight-bar run. The other
  // bars stay within the scale.
  const Phrase riff = phrase(
      "8e 7e 8e 5e 6e 5e 4e 5e | 8e 7e 8e 10e 9e 8e 7e 8e | 6e 5e 6e 8e 10q 8q |"
      " 7e 6e 7e 9e 11q 9q | 8e 7e 8e 5e 6e 5e 4e 5e | 8e 7e 8e 10e 9e 8e 7e 8e |"
      " 10e 9e 8e 6e 8q 6q | b9e 8e b9e 10e b9h",
      bar);
  const Phrase soar = phrase(
      "8h 7q 6q | 7h. 9q | 8w | 10h 9q 8q | 6q 8q 10q 12q | 11h 9h |"
      " 12h 9h | 12w",
      bar);
  // The ninth follows the harmony: b9 over the b2M chords, but plain 9 in bars seven and eight,
  // where 7 and 5M both contain the unlowered note.
  const Phrase held = phrase(
      "8w | b9w | 8h 5h | b9h 10h | 10w | 8h b9h | 9w | 9w |"
      " 12w | 13w | 12h 8h | 13h 12h | 10w | 11w | 12w | 12w",
      bar);

  const char* ostinato = "0 0 3 0 0 2 0 3";
  const DrumLine hats{drum::closedHat, "xoxoxoxoxoxoxoxo"}, kick{drum::kick, "x.....x.x......."},
      snare{drum::snare, "....x.......x..."}, drive{drum::kick, "x...x...x...x..."},
      open{drum::openHat, "..x...x...x...x."}, halfKick{drum::kick, "x.........x....."},
      halfSnare{drum::snare, "........x......."}, halfHats{drum::closedHat, "x.x.x.x.x.x.x.x."},
      toms{drum::lowTom, "x..x..x.x..x..x."}, highToms{drum::highTom, "..x...x...x....x"},
      build{drum::snare, "x.x.x.x.x.x.x.x."}, roll{drum::snare, "xxxxxxxxxxxxxxxx"};
  // Two kits to choose from: pound puts the kick on all four beats and adds open hats between
  // them, where groove has a broken kick.
  const std::vector<DrumLine> groove{hats, kick, snare}, pound{hats, drive, snare, open};

  auto crashEvery = [&](long at, int bars, int every, int velocity) {
    for (int b = 0; b < bars; b += every) s.hit(kit, at + b * bar, drum::crash, velocity);
  };

  // The bass alone, then the hats, the drums, the guitar.
  s.figure(bass, intro, 0, -2, ostinato, 84, 0.8);
  s.beat(kit, s.bar(2), 2, {hats}, 56);
  // Three bars only; the fill has bar 7 without the groove under it.
  s.beat(kit, s.bar(4), 3, groove, 70);
  s.fill(kit, s.bar(7), 84);
  // The last two intro chords, both b2M, bring the guitar in from bar 6, thinned to root and
  // fifth.
  s.strum(guitar, fifths({intro.begin() + 6, intro.end()}), s.bar(6), 52, "X.x.x.x.X.x.x.x.", 78,
          0.5);

  // The riff, then again with the saw an octave down.
  long at = s.bar(8);
  crashEvery(at, 16, 8, 90);
  s.play(lead, key, riff, at, 86, 0.8);
  s.play(lead, key, riff, at + 8 * bar, 88, 0.8);
  // The saw doubles the riff's repeat an octave lower, which thickens it without new harmony.
  s.play(saw, key, riff, at + 8 * bar, 70, 0.8, -1);
  for (int half = 0; half < 2; ++half) {
    s.figure(bass, run, at + half * 8 * bar, -2, ostinato, 88, 0.8);
    s.strum(guitar, fifths(run), at + half * 8 * bar, 52, "X.x.x.x.X.x.x.x.", 74, 0.5);
  }
  s.beat(kit, at, 16, groove, 74);
  s.fill(kit, at + 7 * bar, 84);
  s.fill(kit, at + 15 * bar, 88);

  // Higher ground: the saw sings over strings.
  at = s.bar(24);
  crashEvery(at, 16, 8, 88);
  s.play(saw, key, soar, at, 84, 0.95);
  s.play(saw, key, ornamented(soar, s.dice(), 40), at + 8 * bar, 88, 0.95);
  // The saw leads in this section, so the usual lead drops to 66 and plays a third below from the
  // plain line.
  s.play(lead, key, shifted(soar, -2), at + 8 * bar, 66, 0.95);
  for (int half = 0; half < 2; ++half) {
    const long from = at + half * 8 * bar;
    s.pad(strings, climb, from, 59, 60);
    s.figure(bass, climb, from, -2, "0 0 0 0 2 2 3 3", 88, 0.8);
    s.strum(guitar, fifths(climb), from, 52, "X...X...X...x.x.", 76, 0.6);
  }
  s.beat(kit, at, 16, pound, 76);
  s.fill(kit, at + 7 * bar, 86);
  s.fill(kit, at + 15 * bar, 90);

  // Break: toms and bass, then the riff calls and the guitar answers.
  at = s.bar(40);
  s.figure(bass, run, at, -2, "0 . 0 0 3 . 2 .", 90, 0.7);
  s.beat(kit, at, 8, {toms, highToms, {drum::kick, "x.......x......."}}, 78);
  s.play(lead, key, excerpt(riff, 0, 2 * bar), at + 4 * bar, 88, 0.8);
  // Chords and bars use the same offset of 6, so the guitar answers on the run's last two chords
  // just as the bass reaches them.
  s.strum(guitar, fifths({run.begin() + 6, run.end()}), at + 6 * bar, 52, "X.x.X.x.X.x.X.xx", 80,
          0.5);
  // Laid over the toms, which continue through this last bar.
  s.beat(kit, at + 7 * bar, 1, {roll}, 70);

  // The riff with brass stabs, the saw a third below.
  at = s.bar(48);
  crashEvery(at, 16, 8, 92);
  s.play(lead, key, ornamented(riff, s.dice(), 20), at, 90, 0.8);
  s.play(lead, key, riff, at + 8 * bar, 90, 0.8);
  // Both voices take the riff without ornaments in this half, so every note has its partner a
  // third below.
  s.play(saw, key, shifted(riff, -2), at + 8 * bar, 72, 0.8);
  for (int half = 0; half < 2; ++half) {
    const long from = at + half * 8 * bar;
    s.figure(bass, run, from, -2, ostinato, 90, 0.8);
    // Strokes at steps 0, 6 and 12 cut across the beat. The brass plays the full chords and so
    // supplies the thirds that the guitar leaves out.
    s.strum(stabs, run, from, 60, "X.....X.....X...", 80, 0.3);
    s.strum(guitar, fifths(run), from, 52, "X.x.x.x.X.x.x.x.", 74, 0.5);
  }
  s.beat(kit, at, 16, pound, 78);
  s.fill(kit, at + 15 * bar, 92);

  // Dread: half time, long notes, the snare building at the end.
  at = s.bar(64);
  s.play(lead, key, held, at, 80, 1.0);
  s.pad(strings, dread, at, 59, 66);
  s.figure(bass, dread, at, -2, "0 - - - 0 - - -", 86);
  // The half-time pattern stops after twelve bars; the loop below fills the other four.
  s.beat(kit, at, 12, {halfHats, halfKick, halfSnare}, 70);
  // Single bars again give a crescendo: the build at 56 and 64, then the roll at 72 and 80, with
  // the kick back on every beat.
  for (int b = 12; b < 16; ++b)
    s.beat(kit, at + b * bar, 1, {b < 14 ? build : roll, drive}, 56 + 8 * (b - 12));

  // The riff with everything.
  at = s.bar(80);
  crashEvery(at, 16, 4, 94);
  s.play(lead, key, riff, at, 94, 0.8);
  s.play(saw, key, riff, at, 74, 0.8, -1);
  // The lead's turns are drawn by the dice, while the saw follows a third below from the plain
  // riff.
  s.play(lead, key, ornamented(riff, s.dice(), 25), at + 8 * bar, 94, 0.8);
  s.play(saw, key, shifted(riff, -2), at + 8 * bar, 74, 0.8);
  for (int half = 0; half < 2; ++half) {
    const long from = at + half * 8 * bar;
    s.figure(bass, run, from, -2, ostinato, 92, 0.8);
    s.strum(stabs, run, from, 60, "X.....X.....X...", 82, 0.3);
    s.strum(guitar, fifths(run), from, 52, "X.x.x.x.X.x.x.x.", 76, 0.5);
  }
  s.beat(kit, at, 16, pound, 80);
  s.fill(kit, at + 15 * bar, 94);

  // Higher ground once more, the square leading and the saw below it.
  at = s.bar(96);
  crashEvery(at, 16, 8, 90);
  s.play(lead, key, soar, at, 86, 0.95);
  s.play(saw, key, shifted(soar, -2), at, 70, 0.95);
  s.play(lead, key, ornamented(soar, s.dice(), 40), at + 8 * bar, 90, 0.95);
  // In this half the saw returns to the melody itself, an octave down, while the lead ornaments it
  // above.
  s.play(saw, key, soar, at + 8 * bar, 74, 0.95, -1);
  for (int half = 0; half < 2; ++half) {
    const long from = at + half * 8 * bar;
    s.pad(strings, climb, from, 59, 64);
    s.figure(bass, climb, from, -2, "0 0 0 0 2 2 3 3", 90, 0.8);
    s.strum(guitar, fifths(climb), from, 52, "X...X...X...x.x.", 78, 0.6);
  }
  s.beat(kit, at, 16, pound, 80);
  s.fill(kit, at + 15 * bar, 94);

  // The riff's last run.
  at = s.bar(112);
  s.hit(kit, at, drum::crash, 96);
  s.play(lead, key, riff, at, 96, 0.8);
  s.play(saw, key, riff, at, 76, 0.8, -1);
  // Eight bars this time, the length of both the run and the riff, so nothing has to be repeated.
  s.figure(bass, run, at, -2, ostinato, 94, 0.8);
  s.strum(stabs, run, at, 60, "X.....X.....X...", 84, 0.3);
  s.strum(guitar, fifths(run), at, 52, "X.x.x.x.X.x.x.x.", 78, 0.5);
  s.beat(kit, at, 8, pound, 82);
  s.fill(kit, at + 7 * bar, 96);

  // Outro: the bass runs on, the riff's opening twice, then one last blow.
  at = s.bar(120);
  // The last chord is held back: seven bars of ostinato end where the final blow begins.
  s.figure(bass, {outro.begin(), outro.end() - 1}, at, -2, ostinato, 90, 0.8);
  s.play(lead, key, excerpt(riff, 0, 2 * bar), at, 86, 0.8);
  s.play(lead, key, excerpt(riff, 0, 2 * bar), at + 4 * bar, 80, 0.8, -1);
  s.beat(kit, at, 7, groove, 74);
  const long last = at + 7 * bar;
  s.strum(guitar, fifths({outro.end() - 1, outro.end()}), last, 52, "X...", 96, 0.9);
  s.strum(stabs, {outro.end() - 1, outro.end()}, last, 60, "X...", 96, 0.9);
  // A note takes an absolute key and ticks, not a degree and a token: the tonic 64 less two
  // octaves is 40, and twice 480 ticks is a half note.
  s.note(bass, last, 2 * 480, key.key(1) - 24, 110);
  s.hit(kit, last, drum::crash, 110);
  s.hit(kit, last, drum::kick, 110);
  // With no tempo changes, 128 bars of four beats in 203 seconds run at about 151 beats a minute
  // throughout.
  return finish(s, "destruct.mid", 128, 203);
}

Composition downinit() {
  // Three beats a bar: a half note and a quarter fill one, and a dotted half alone does too.
  Song s("downinit", 3, 224);
  const long bar = s.barLength();
  const Scale key = minor(57);  // A minor, with the raised seventh of the dominant
  const int cello = s.part("cello", 0, gm::cello, 100, 56, 60);
  const int choir = s.part("choir", 1, gm::choir, 80, 72, 80);
  const int organ = s.part("organ", 2, gm::churchOrgan, 64, 64, 80);
  const int harp = s.part("harp", 3, gm::harp, 84, 36, 60);
  const int bass = s.part("contrabass", 4, gm::contrabass, 96, 64, 50);
  const int timpani = s.part("timpani", 5, gm::timpani, 92, 70, 60);
  const int bells = s.part("bells", 6, gm::tubularBells, 70, 90, 90);
  const int kit = s.drums("drums", 72);

  const auto dusk = progression(key, "1 1 6 5M");
  const auto lament = progression(key, "1 6 4 5M | 1 4 5M 1");
  const auto turn = progression(key, "3 7 6 3 | 4 6 4 5M");
  const auto climb = progression(key, "1 1 6 6 | 4 4 5M 5M");
  const auto coda = progression(key, "4 5M 1 1");
  // #7, is the seventh raised and then dropped an octave, the G sharp a semitone under the tonic.
  // It appears in bars four and seven, where the lament has 5M, and the last bar settles on the
  // tonic.
  const Phrase theme =
      phrase("1h 3q | 5h. | 4q 3q 2q | #7,h 2q | 1q 2q 3q | 4h 6q | 5q 4q #7,q | 1h.", bar);
  const Phrase other =
      phrase("5h 3q | 2h. | 3q 4q 6q | 5h. | 6q 5q 4q | 3h 1q | 2q 3q 4q | #7,h.", bar);
  // One step a bar. The eighth degree arrives while the harmony is still on 5M, so the tension is
  // resolved only when the lament starts again.
  const Phrase ascent = phrase("1h. | 2h. | 3h. | 4h. | 5h. | 6h. | #7h. | 8h.", bar);
  const Phrase ending = phrase("4h. | #7,h. | 1h. | _h.", bar);

  const char* ripple = "0 1 2 3 2 1";
  // The steps share the bar whatever their number, so three make quarter notes and six make
  // eighths; the ride's soft strokes still fall on the three beats.
  const DrumLine heart{drum::softKick, "x.."}, tom{drum::lowFloorTom, "..o"},
      ride{drum::ride, "o.o.o."};
  // Each bell rings for two bars, so tolls two bars apart meet without overlapping, and none may
  // start later than two bars before the end. Degree 1 sounds at key 69, an octave above the
  // scale's tonic.
  auto toll = [&](long at, int degree, int velocity) {
    s.note(bells, at, 2 * bar, key.key(degree) + 12, velocity);
  };

  // Dusk: the organ, the bass and the bells.
  s.pad(organ, dusk, 0, 52, 54);
  s.figure(bass, dusk, 0, -2, "0 - -", 70);
  toll(0, 1, 72);
  toll(s.bar(2), 5, 66);

  // The lament on the cello.
  long at = s.bar(4);
  s.play(cello, key, theme, at, 80, 1.0);
  s.pad(organ, lament, at, 52, 56);
  s.figure(bass, lament, at, -2, "0 - -", 74);
  s.beat(kit, at, 8, {heart}, 50);

  // Again, ornamented, the harp rippling under it.
  at = s.bar(12);
  s.play(cello, key, ornamented(theme, s.dice(), 40), at, 84, 1.0);
  s.figure(harp, lament, at, -1, ripple, 60);
  s.pad(organ, lament, at, 52, 52);
  s.figure(bass, lament, at, -2, "0 - 2", 76);
  // The timpani have four chords of their own, simpler than the lament's, so they are laid down
  // twice. Only roots are struck, so the M makes no audible difference here.
  s.figure(timpani, progression(key, "1 4 1 5M"), at, -1, "0 . .", 60);
  s.figure(timpani, progression(key, "1 4 1 5M"), at + 4 * bar, -1, "0 . .", 64);
  s.beat(kit, at, 8, {heart, tom}, 52);
  toll(at, 1, 60);

  // Another thought, in the relative major and darker for it.
  at = s.bar(20);
  s.play(cello, key, other, at, 84, 1.0);
  s.figure(harp, turn, at, -1, ripple, 62);
  s.pad(choir, turn, at, 62, 46);
  s.pad(organ, turn, at, 52, 50);
  s.figure(bass, turn, at, -2, "0 - 2", 76);
  s.beat(kit, at, 8, {heart, ride}, 50);

  // The choir takes the lament; the cello a third below.
  at = s.bar(28);
  // The choir sings an octave up while the cello stays at written pitch two steps lower, so they
  // are a tenth apart.
  s.play(choir, key, theme, at, 78, 1.0, 1);
  s.play(cello, key, shifted(theme, -2), at, 70, 1.0);
  s.pad(organ, lament, at, 52, 54);
  s.figure(bass, lament, at, -2, "0 - -", 78);
  s.figure(timpani, lament, at, -1, "0 . .", 64);
  s.beat(kit, at, 8, {heart, tom}, 54);
  toll(at, 1, 64);

  // The climb: step by step, the timpani rolling louder.
  at = s.bar(36);
  s.play(cello, key, ascent, at, 78, 1.0);
  // The whole ascent is raised a third before its second half is cut out, so the choir enters in
  // the fifth bar on degree 7 over the cello's 5.
  s.play(choir, key, excerpt(shifted(ascent, 2), 4 * bar, 8 * bar), at + 4 * bar, 70, 1.0);
  s.pad(organ, climb, at, 52, 58);
  s.figure(bass, climb, at, -2, "0 - 0", 80);
  // Each pass takes a single chord and plays one bar, so the velocity can climb from 56 to 91. The
  // last two bars strike on every step, which makes the roll.
  for (int b = 0; b < 8; ++b) {
    s.figure(timpani, {climb.begin() + b, climb.begin() + b + 1}, at + b * bar, -1,
             b < 6 ? "0 . . . 0 ." : "0 0 0 0 0 0", 56 + 5 * b);
  }
  s.beat(kit, at, 8, {heart}, 56);
  s.fill(kit, at + 7 * bar, 70);

  // The lament at full height: cello, choir, bells on the downbeats.
  at = s.bar(44);
  s.hit(kit, at, drum::crash2, 80);
  s.play(cello, key, theme, at, 96, 1.0);
  // The same theme an octave above the cello, at full strength in both voices.
  s.play(choir, key, theme, at, 88, 1.0, 1);
  s.pad(organ, lament, at, 52, 66);
  s.figure(harp, lament, at, -1, ripple, 64);
  s.figure(bass, lament, at, -2, "0 - 0", 86);
  s.figure(timpani, lament, at, -1, "0 . 2", 78);
  s.beat(kit, at, 8, {heart, tom, ride}, 62);
  for (int b = 0; b < 8; b += 2) toll(at + b * bar, 1, 70);

  // Only the bass and the harp, and the cello remembering.
  at = s.bar(52);
  s.figure(harp, turn, at, -1, "0 . 2 . 3 .", 56);
  s.figure(bass, turn, at, -2, "0 - -", 72);
  // Each two-bar memory enters one bar later than its place in the tune, so the harp and bass are
  // heard alone first, and again between the two.
  s.play(cello, key, excerpt(other, 0, 2 * bar), at + bar, 70, 1.0);
  s.play(cello, key, excerpt(other, 4 * bar, 6 * bar), at + 5 * bar, 66, 1.0);
  for (int b = 0; b < 8; b += 2) toll(at + b * bar, 5, 54);

  // The lament a last time, quietly.
  at = s.bar(60);
  s.play(cello, key, theme, at, 76, 1.0);
  s.figure(harp, lament, at, -1, ripple, 54);
  s.pad(organ, lament, at, 52, 50);
  s.figure(bass, lament, at, -2, "0 - -", 70);
  s.beat(kit, at, 8, {heart}, 44);

  // And to rest, slowing.
  at = s.bar(68);
  s.play(cello, key, ending, at, 72, 1.0);
  // Three of the four coda chords: the organ stops before the last bar while the bass goes on. The
  // choir and timpani take only the third chord, the first arrival on the tonic.
  s.pad(organ, {coda.begin(), coda.begin() + 3}, at, 52, 50);
  s.pad(choir, {coda.begin() + 2, coda.begin() + 3}, at + 2 * bar, 62, 44);
  s.figure(bass, coda, at, -2, "0 - -", 68);
  s.figure(timpani, {coda.begin() + 2, coda.begin() + 3}, at + 2 * bar, -1, "0 . .", 60);
  // Struck at bar 70, this bell rings for two bars and ends exactly with the piece at bar 72.
  toll(at + 2 * bar, 1, 64);
  // Three steps down, one a bar: the final three bars last about 4.1 bars of the main tempo,
  // within the fixed 224 seconds.
  s.tempoFrom(69, 0.9);
  s.tempoFrom(70, 0.75);
  s.tempoFrom(71, 0.6);
  return finish(s, "downinit.mid", 72, 224);
}

std::vector<Composition> allTracks() {
  // Each call builds its own Song from its own fixed seed, so the pieces come out the same on
  // every run and do not depend on this order, which is only the order of the result.
  return {wish(), hdlkahol(), destruct(), downinit()};
}

}  // namespace grendara::composer
