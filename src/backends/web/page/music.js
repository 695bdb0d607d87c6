// The page's music: js-synthesizer's FluidSynth plays the game's tracks with
// the desktop's soundfont, through the page's audio once a click allows it.
// The synthesizer renders in a worker of its own, a stretch of the track at a
// time, and the audio plays the stretches one after another: the audio thread
// only copies. Its scripts load only then: nothing of it stands before the
// game's first picture.
"use strict";

// The desktop's FluidSynth rate: the page renders at it and its audio runs at it.
const grendaraRate = 44100;

// The synthesizer's gain at full volume, as on the desktop: loudness heard as
// the square of the amplitude.
function grendaraGain(volume) {
  const share = Math.min(Math.max(volume, 0), 100) / 100;
  return 0.45 * share * share;
}

async function grendaraSoundfont() {
  const response = await fetch("soundfont.sf2");
  if (!response.ok) throw new Error("no soundfont in the page's folder");
  return response.arrayBuffer();
}

// Why the sound cannot start, in the words the page shows after "No sound: ".
class GrendaraSoundTrouble extends Error {}

// `promise`, or the trouble `why` when it fails or has not settled within `millis`.
function grendaraWithin(promise, millis, why) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new GrendaraSoundTrouble(why)), millis);
    promise.then(resolve, () => reject(new GrendaraSoundTrouble(why)))
      .finally(() => clearTimeout(timer));
  });
}

// A synthesizer in a worker (music.worker.js) with the soundfont in it, at full
// volume. Each of its requests is a promise of its answer; render(frames) is
// the track's next `frames` frames, { left, right }.
async function grendaraWorkerSynth() {
  const worker = new Worker("music.worker.js");
  const waiting = new Map();
  let asked = 0;
  worker.onmessage = ({ data }) => {
    const answer = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.error) answer.reject(new Error(data.error));
    else answer.resolve(data.answer);
  };
  const ask = (what, value, transfer = []) =>
    new Promise((resolve, reject) => {
      const id = ++asked;
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, what, value }, transfer);
    });
  try {
    const font = await grendaraSoundfont();
    await ask("soundfont", { rate: grendaraRate, font }, [font]);
    await ask("gain", grendaraGain(100));
  } catch (error) {
    worker.terminate();
    throw error;
  }
  return {
    play: (track) => ask("play", track),
    render: (frames) => ask("render", frames),
    close: () => worker.terminate(),
  };
}

// A second of the track at a time, three of them ahead of what is heard: a
// late answer from the worker never breaks the sound.
const grendaraStretch = grendaraRate;
const grendaraAhead = 3;

function createGrendaraMusic() {
  let context = null;
  let synth = null;
  let output = null;
  let track = null;
  let playing = false;
  let volume = 100;
  let muted = false;
  // Told once each time the sound cannot start; the audio is then let go of, so that a retry
  // opens it afresh. The game never waits for the sound.
  let troubled = () => {};
  function letGo(error) {
    if (context) context.close().catch(() => {});
    if (synth) synth.close();
    context = null;
    synth = null;
    output = null;
    ++heard;
    troubled(error.message);
  }
  let held = false;
  let beeper = null;
  let beeping = 0;
  // Requests run one after another, as the game made them.
  let queue = Promise.resolve();
  const then = (step) => {
    queue = queue.then(step).catch((error) => {
      console.warn("grendara: music:", error);
      if (error instanceof GrendaraSoundTrouble) letGo(error);
    });
  };

  // Muted or held, the audio stands still: nothing renders, the track waits
  // where it was.
  function settle() {
    if (!context) return;
    const still = muted || held;
    if (still && context.state === "running") context.suspend().catch(() => {});
    else if (!still && context.state === "suspended") context.resume().catch(() => {});
  }

  // The output's level: the volume heard as the synthesizer's gain would make it, or none.
  const level = () => (muted ? 0 : grendaraGain(volume) / grendaraGain(100));

  // What is heard: the stretches scheduled one after another, from the frame `next` on, each
  // told by `heard` which track it belongs to; a track begun or stopped lets go of the rest.
  let heard = 0;
  let next = 0;
  let scheduled = new Set();
  let filling = false;
  async function fill() {
    const mine = heard;
    if (filling || !synth || !playing || !track) return;
    filling = true;
    try {
      while (mine === heard && scheduled.size < grendaraAhead) {
        const { left, right } = await synth.render(grendaraStretch);
        if (mine !== heard) break;
        const buffer = context.createBuffer(2, grendaraStretch, grendaraRate);
        buffer.copyToChannel(left, 0);
        buffer.copyToChannel(right, 1);
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(output);
        // Fallen behind, the track goes on from now, a little later.
        const soonest = Math.ceil((context.currentTime + 0.05) * grendaraRate);
        if (next < soonest) next = soonest;
        source.start(next / grendaraRate);
        next += grendaraStretch;
        scheduled.add(source);
        source.onended = () => {
          if (!scheduled.delete(source)) return;
          fill().catch((error) => console.warn("grendara: music:", error));
        };
      }
    } finally {
      filling = false;
    }
    // Asked for again while a stretch was rendering for the track before.
    if (mine !== heard) await fill();
  }

  async function play() {
    if (!synth) return;
    ++heard;
    for (const source of scheduled) source.stop();
    scheduled = new Set();
    next = 0;
    await synth.play(playing ? track : null);
    // No track, nothing to render: the audio stays silent without FluidSynth.
    fill().catch((error) => console.warn("grendara: music:", error));
  }

  return {
    // The click: the audio opens and the track the game asked for begins.
    unlock() {
      if (context) return;
      // The desktop's FluidSynth rate, and a tenth of a second's buffers, for music rather than
      // for a quick answer: the audio threads wake less often. The beep has an audio of its own.
      context = new AudioContext({ latencyHint: 0.1, sampleRate: grendaraRate });
      settle();
      then(async () => {
        // Muted or held, the audio stands still on purpose: only a running one is asked for.
        if (!muted && !held)
          await grendaraWithin(context.resume(), 3000, "the browser does not start the sound");
        synth = await grendaraWithin(grendaraWorkerSynth(), 60000,
          "the soundfont could not be loaded");
        output = context.createGain();
        output.gain.value = level();
        output.connect(context.destination);
        await play();
        settle();
      });
    },
    load(bytes) {
      track = bytes.length ? bytes : null;
      playing = false;
      then(play);
    },
    start() {
      playing = true;
      then(play);
    },
    stop() {
      playing = false;
      then(play);
    },
    setVolume(value) {
      volume = value;
      if (output) output.gain.value = level();
    },
    setMuted(value) {
      muted = value;
      if (output) output.gain.value = level();
      settle();
    },
    get muted() {
      return muted;
    },
    get volume() {
      return volume;
    },
    // `callback(why)` is called when the sound cannot start.
    onTrouble(callback) {
      troubled = callback;
    },
    // After a trouble: the audio opened anew, on the click that asks for it.
    retry() {
      if (!context) this.unlock();
    },
    // The page's pause: the audio stands still, the track where it was, and
    // goes on with it.
    hold(value) {
      held = value;
      settle();
    },
    // The PC speaker's beep: a fifth of full scale, 800 Hz, a fifth of a second,
    // at the music's volume.
    // It sounds at once, from an audio of short buffers that stands still between beeps.
    beep() {
      if (!context || muted || volume <= 0) return;
      if (!beeper) beeper = new AudioContext({ latencyHint: "interactive" });
      beeper.resume().catch(() => {});
      const tone = beeper.createOscillator();
      const level = beeper.createGain();
      tone.type = "square";
      tone.frequency.value = 800;
      level.gain.value = (6000 / 32768) * (volume / 100) ** 2;
      tone.connect(level).connect(beeper.destination);
      ++beeping;
      tone.onended = () => {
        if (--beeping === 0) beeper.suspend().catch(() => {});
      };
      tone.start();
      tone.stop(beeper.currentTime + 0.2);
    },
  };
}

// Renders `seconds` of a track without any audio output, for the tests, through
// the page's own synthesizer: the loudest sample and the root mean square of
// both channels.
async function grendaraRenderTrack(bytes, seconds) {
  const frames = Math.round(grendaraRate * seconds);
  const synth = await grendaraWorkerSynth();
  await synth.play(new Uint8Array(bytes));
  const { left, right } = await synth.render(frames);
  synth.close();
  let peak = 0;
  let squares = 0;
  for (let i = 0; i < frames; ++i) {
    peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
    squares += left[i] * left[i] + right[i] * right[i];
  }
  return { peak, rms: Math.sqrt(squares / (2 * frames)) };
}
