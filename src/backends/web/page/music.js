// The page's music: js-synthesizer's FluidSynth plays the game's tracks with
// the desktop's soundfont, through the page's audio once a click allows it.
// The synthesizer renders in an AudioWorklet, off the page's thread, and its
// scripts load only then: nothing of it stands before the game's first picture.
"use strict";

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

// A synthesizer that renders in `context`'s audio thread: FluidSynth,
// js-synthesizer and the page's own processor (music.worklet.js) loaded into
// its AudioWorkletGlobalScope, the soundfont in it, its node made and not yet
// connected. Each of its requests is a promise of its answer.
async function grendaraWorkletSynth(context) {
  const scope = context.audioWorklet;
  const [font] = await Promise.all([
    grendaraSoundfont(),
    scope
      .addModule("libfluidsynth-2.4.6.js")
      .then(() => scope.addModule("js-synthesizer.worklet.min.js"))
      .then(() => scope.addModule("music.worklet.js")),
  ]);
  const node = new AudioWorkletNode(context, "grendara-music", {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [2],
  });
  const waiting = new Map();
  let asked = 0;
  node.port.onmessage = ({ data }) => {
    const answer = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.error) answer.reject(new Error(data.error));
    else answer.resolve();
  };
  const ask = (what, value, transfer = []) =>
    new Promise((resolve, reject) => {
      const id = ++asked;
      waiting.set(id, { resolve, reject });
      node.port.postMessage({ id, what, value }, transfer);
    });
  await ask("soundfont", font, [font]);
  return {
    node,
    setGain: (gain) => ask("gain", gain),
    play: (track) => ask("play", track),
  };
}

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
    context = null;
    synth = null;
    output = null;
    troubled(error.message);
  }
  let held = false;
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

  async function play() {
    if (!synth) return;
    await synth.play(playing ? track : null);
  }

  return {
    // The click: the audio opens and the track the game asked for begins.
    unlock() {
      if (context) return;
      // The desktop's FluidSynth rate, and buffers for music rather than for a quick answer:
      // the audio threads wake less often.
      context = new AudioContext({ latencyHint: "playback", sampleRate: 44100 });
      settle();
      then(async () => {
        // Muted or held, the audio stands still on purpose: only a running one is asked for.
        if (!muted && !held)
          await grendaraWithin(context.resume(), 3000, "the browser does not start the sound");
        synth = await grendaraWithin(grendaraWorkletSynth(context), 60000,
          "the soundfont could not be loaded");
        synth.setGain(grendaraGain(volume));
        output = context.createGain();
        output.gain.value = muted ? 0 : 1;
        synth.node.connect(output);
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
      if (synth) synth.setGain(grendaraGain(volume)).catch(() => {});
    },
    setMuted(value) {
      muted = value;
      if (output) output.gain.value = muted ? 0 : 1;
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
    beep() {
      if (!context || muted || volume <= 0) return;
      const tone = context.createOscillator();
      const level = context.createGain();
      tone.type = "square";
      tone.frequency.value = 800;
      level.gain.value = (6000 / 32768) * (volume / 100) ** 2;
      tone.connect(level).connect(context.destination);
      tone.start();
      tone.stop(context.currentTime + 0.2);
    },
  };
}

// Renders `seconds` of a track without any audio output, for the tests, through
// the page's own worklet synthesizer: the loudest sample and the root mean
// square of both channels.
async function grendaraRenderTrack(bytes, seconds) {
  const rate = 44100;
  const frames = Math.round(rate * seconds);
  const context = new OfflineAudioContext(2, frames, rate);
  const synth = await grendaraWorkletSynth(context);
  synth.node.connect(context.destination);
  await synth.setGain(grendaraGain(100));
  await synth.play(new Uint8Array(bytes));
  const rendered = await context.startRendering();
  const left = rendered.getChannelData(0);
  const right = rendered.getChannelData(1);
  let peak = 0;
  let squares = 0;
  for (let i = 0; i < frames; ++i) {
    peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
    squares += left[i] * left[i] + right[i] * right[i];
  }
  return { peak, rms: Math.sqrt(squares / (2 * frames)) };
}
