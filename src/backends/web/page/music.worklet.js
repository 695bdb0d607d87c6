// The page's music in the audio thread: FluidSynth (js-synthesizer's own
// Synthesizer, loaded into this scope just before) renders the track the page
// asks for straight into the audio output, and answers only what it is asked.
"use strict";

class GrendaraMusic extends AudioWorkletProcessor {
  constructor() {
    super();
    this.synth = null;
    // Requests run one after another, as the page made them; each is answered
    // once done, with the error's text where it failed.
    let queue = Promise.resolve();
    this.port.onmessage = ({ data }) => {
      queue = queue
        .then(() => this.take(data))
        .then(
          () => this.port.postMessage({ id: data.id }),
          (error) => this.port.postMessage({ id: data.id, error: String(error) }),
        );
    };
  }

  async take({ what, value }) {
    const { Synthesizer } = AudioWorkletGlobalScope.JSSynth;
    switch (what) {
      case "soundfont":
        await Synthesizer.waitForWasmInitialized();
        const synth = new Synthesizer();
        synth.init(sampleRate);
        await synth.loadSFont(value);
        this.synth = synth;
        return;
      case "gain":
        this.synth.setGain(value);
        return;
      case "play":
        // The track from its start, or none.
        await this.synth.stopPlayer();
        await this.synth.resetPlayer();
        if (!value) return;
        await this.synth.addSMFDataToPlayer(value);
        await this.synth.playPlayer();
        return;
    }
  }

  process(_inputs, outputs) {
    if (this.synth) this.synth.render(outputs[0]);
    return true;
  }
}

registerProcessor("grendara-music", GrendaraMusic);
