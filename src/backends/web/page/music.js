// The page's music: js-synthesizer's FluidSynth plays the game's tracks with
// the desktop's soundfont, through the page's audio once a click allows it.
// The synthesizer renders in an AudioWorklet, off the page's thread, and its
// scripts load only then: nothing of it stands before the game's first picture.
"use strict";

// js-synthesizer's own script on the page: its worklet synthesizer's controls.
let grendaraSynthScript = null;
function grendaraLoadSynthScript() {
  grendaraSynthScript ??= new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = "js-synthesizer.min.js";
    script.onload = resolve;
    script.onerror = () => reject(new Error("js-synthesizer.min.js could not be loaded"));
    document.head.append(script);
  });
  return grendaraSynthScript;
}

// A synthesizer that renders in `context`'s audio thread: FluidSynth and
// js-synthesizer loaded into its AudioWorkletGlobalScope, the soundfont in it
// and its node made, not yet connected.
async function grendaraWorkletSynth(context) {
  const [font] = await Promise.all([
    grendaraSoundfont(),
    grendaraLoadSynthScript(),
    context.audioWorklet
      .addModule("libfluidsynth-2.4.6.js")
      .then(() => context.audioWorklet.addModule("js-synthesizer.worklet.min.js")),
  ]);
  const synth = new JSSynth.AudioWorkletNodeSynthesizer();
  synth.init(context.sampleRate);
  const node = synth.createAudioNode(context);
  await synth.loadSFont(font);
  return { synth, node };
}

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

function createGrendaraMusic() {
  let context = null;
  let synth = null;
  let output = null;
  let track = null;
  let playing = false;
  let volume = 100;
  let muted = false;
  let held = false;
  // Requests run one after another, as the game made them.
  let queue = Promise.resolve();
  const then = (step) => {
    queue = queue.then(step).catch((error) => console.warn("grendara: music:", error));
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
      settle();
      then(async () => {
        const made = await grendaraWorkletSynth(context);
        synth = made.synth;
        synth.setGain(grendaraGain(volume));
        output = context.createGain();
        output.gain.value = muted ? 0 : 1;
        made.node.connect(output);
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
      if (synth) synth.setGain(grendaraGain(volume));
    },
    setMuted(value) {
      muted = value;
      if (output) output.gain.value = muted ? 0 : 1;
      settle();
    },
    get muted() {
      return muted;
    },
    // The page's pause: the audio stands still, the track where it was, and
    // goes on with it.
    hold(value) {
      held = value;
      settle();
    },
    // The PC speaker's beep: a fifth of full scale, 800 Hz, a fifth of a second.
    beep() {
      if (!context || muted) return;
      const tone = context.createOscillator();
      const level = context.createGain();
      tone.type = "square";
      tone.frequency.value = 800;
      level.gain.value = 6000 / 32768;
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
  const { synth, node } = await grendaraWorkletSynth(context);
  node.connect(context.destination);
  synth.setGain(grendaraGain(100));
  await synth.addSMFDataToPlayer(new Uint8Array(bytes));
  await synth.playPlayer();
  const rendered = await context.startRendering();
  const left = rendered.getChannelData(0);
  const right = rendered.getChannelData(1);
  let peak = 0;
  let squares = 0;
  for (let i = 0; i < frames; ++i) {
    peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
    squares += left[i] * left[i] + right[i] * right[i];
  }
  synth.close();
  return { peak, rms: Math.sqrt(squares / (2 * frames)) };
}
