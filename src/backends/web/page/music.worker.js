// The page's music off the page's thread: FluidSynth (js-synthesizer's own
// Synthesizer) renders the track the page asks for a stretch at a time, ahead
// of the audio that plays it, and answers only what it is asked.
"use strict";

// FluidSynth 2.3, as Debian gives the desktop: 2.4 synthesizes otherwise and plays
// about 2 dB softer, so the page would not sound as the window does.
importScripts("libfluidsynth-2.3.0.js", "js-synthesizer.min.js");

// FluidSynth is asked for this many frames at a time, as the desktop's audio
// output asks it: the tracks then render to the very same samples.
const kCall = 1024;

let synth = null;

async function take({ what, value }) {
  const { Synthesizer } = self.JSSynth;
  switch (what) {
    case "soundfont": {
      await Synthesizer.waitForWasmInitialized();
      const made = new Synthesizer();
      made.init(value.rate);
      await made.loadSFont(value.font);
      synth = made;
      return {};
    }
    case "gain":
      synth.setGain(value);
      return {};
    case "play":
      // The track from its start, or none.
      await synth.stopPlayer();
      await synth.resetPlayer();
      if (!value) return {};
      await synth.addSMFDataToPlayer(value);
      await synth.playPlayer();
      return {};
    case "render": {
      // The next `value` frames of both channels.
      const left = new Float32Array(value);
      const right = new Float32Array(value);
      for (let at = 0; at < value; at += kCall)
        synth.render([left.subarray(at, at + kCall), right.subarray(at, at + kCall)]);
      return { answer: { left, right }, transfer: [left.buffer, right.buffer] };
    }
  }
  throw new Error(`no request ${what}`);
}

// Requests run one after another, as the page made them; each is answered once
// done, with the error's text where it failed.
let queue = Promise.resolve();
self.onmessage = ({ data }) => {
  queue = queue
    .then(() => take(data))
    .then(
      ({ answer, transfer = [] }) => self.postMessage({ id: data.id, answer }, transfer),
      (error) => self.postMessage({ id: data.id, error: String(error) }),
    );
};
