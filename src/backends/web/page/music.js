// The page's music: js-synthesizer's FluidSynth plays the game's tracks with
// the desktop's soundfont, through the page's audio once a click allows it.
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
  // Requests run one after another, as the game made them.
  let queue = Promise.resolve();
  const then = (step) => {
    queue = queue.then(step).catch((error) => {
      console.warn("grendara: music:", error);
      if (error instanceof GrendaraSoundTrouble) letGo(error);
    });
  };

  async function play() {
    if (!synth) return;
    await synth.stopPlayer();
    await synth.resetPlayer();
    if (!playing || !track) return;
    await synth.addSMFDataToPlayer(track);
    await synth.playPlayer();
  }

  return {
    // The click: the audio opens and the track the game asked for begins.
    unlock() {
      if (context) return;
      context = new AudioContext();
      then(async () => {
        await grendaraWithin(context.resume(), 3000, "the browser does not start the sound");
        await JSSynth.waitForReady();
        synth = new JSSynth.Synthesizer();
        synth.init(context.sampleRate);
        await grendaraWithin(grendaraSoundfont().then((font) => synth.loadSFont(font)), 60000,
          "the soundfont could not be loaded");
        synth.setGain(grendaraGain(volume));
        output = context.createGain();
        output.gain.value = muted ? 0 : 1;
        synth.createAudioNode(context, 8192).connect(output);
        output.connect(context.destination);
        await play();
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
      if (synth) synth.setGain(grendaraGain(volume));
    },
    setMuted(value) {
      muted = value;
      if (output) output.gain.value = muted ? 0 : 1;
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
    hold(held) {
      if (!context) return;
      if (held) context.suspend().catch(() => {});
      else context.resume().catch(() => {});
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

// Renders `seconds` of a track without any audio output, for the tests: the
// loudest sample and the root mean square of both channels.
async function grendaraRenderTrack(bytes, seconds) {
  await JSSynth.waitForReady();
  const synth = new JSSynth.Synthesizer();
  const rate = 44100;
  synth.init(rate);
  await synth.loadSFont(await grendaraSoundfont());
  synth.setGain(grendaraGain(100));
  await synth.addSMFDataToPlayer(new Uint8Array(bytes));
  await synth.playPlayer();
  const frames = Math.round(rate * seconds);
  const left = new Float32Array(frames);
  const right = new Float32Array(frames);
  const block = 512;
  for (let at = 0; at < frames; at += block) {
    const n = Math.min(block, frames - at);
    synth.render([left.subarray(at, at + n), right.subarray(at, at + n)]);
  }
  let peak = 0;
  let squares = 0;
  for (let i = 0; i < frames; ++i) {
    peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
    squares += left[i] * left[i] + right[i] * right[i];
  }
  synth.close();
  return { peak, rms: Math.sqrt(squares / (2 * frames)) };
}
