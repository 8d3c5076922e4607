// The AudioWorklet that plays the game's tones. It renders every quantum
// itself, with the tone synth's own WebAssembly module (its bytes come in
// processorOptions.module), from the tone changes and bells the page posts,
// a list of them to a message, each stamped with the audio frame it belongs
// on. It never asks the page for anything: the only message it sends
// answers the page's request for a report.
class BrimmelTone extends AudioWorkletProcessor {
  constructor(options) {
    super();
    var module = new WebAssembly.Module(options.processorOptions.module);
    this.tone = new WebAssembly.Instance(module, {}).exports;
    if (this.tone._initialize) this.tone._initialize();
    this.tone.tone_start();
    this.firstFrame = null; // the frame of the first quantum: the synth's sample 0
    this.early = []; // what came before the first quantum
    this.leastLead = Infinity; // the fewest frames a change came before its own
    this.port.onmessage = (event) => {
      if (event.data.report) this.report();
      else event.data.forEach((change) => this.take(change));
    };
  }

  report() {
    this.port.postMessage({
      changes: this.tone.tone_changes(),
      late: this.tone.tone_late(),
      worstLateSamples: this.tone.tone_worst_late(),
      leastLeadFrames: this.leastLead,
      frame: currentFrame,
    });
  }

  take(change) {
    if (this.firstFrame === null) {
      this.early.push(change);
      return;
    }
    this.leastLead = Math.min(this.leastLead, change.at - currentFrame);
    this.tone.tone_post(change.at - this.firstFrame, change.frequency || 0, change.bell ? 1 : 0);
  }

  process(inputs, outputs) {
    if (this.firstFrame === null) {
      this.firstFrame = currentFrame;
      this.early.splice(0).forEach((change) => this.take(change));
    }
    var out = outputs[0][0];
    var at = this.tone.tone_render(out.length);
    out.set(new Float32Array(this.tone.memory.buffer, at, out.length));
    return true;
  }
}

registerProcessor('brimmel-tone', BrimmelTone);
