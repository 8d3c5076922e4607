// The AudioWorklet that plays the tone renderer's samples: it asks the page
// for a block whenever fewer samples are queued or on their way than it
// keeps ahead, and plays silence (counting an underrun) when none is there.
// It starts with silence of its own, so that the page always renders one
// block at a time, close to the time its samples are played.
var BLOCK = 512; // samples the page renders at a time
var AHEAD = 1536; // samples kept queued or asked for

class BrimmelTone extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [new Float32Array(AHEAD - BLOCK)];
    this.offset = 0; // into blocks[0]
    this.queued = AHEAD - BLOCK;
    this.asked = 0;
    this.underruns = 0;
    this.port.onmessage = (event) => {
      this.blocks.push(event.data);
      this.queued += event.data.length;
      this.asked -= event.data.length;
    };
  }

  askForMore() {
    while (this.queued + this.asked + BLOCK <= AHEAD) {
      this.asked += BLOCK;
      this.port.postMessage({ samples: BLOCK, underruns: this.underruns });
    }
  }

  process(inputs, outputs) {
    var out = outputs[0][0];
    var filled = 0;
    while (filled < out.length && this.blocks.length > 0) {
      var block = this.blocks[0];
      var take = Math.min(out.length - filled, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + take), filled);
      filled += take;
      this.offset += take;
      this.queued -= take;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (filled < out.length) {
      out.fill(0, filled);
      this.underruns += 1;
    }
    this.askForMore();
    return true;
  }
}

registerProcessor('brimmel-tone', BrimmelTone);
