// The AudioWorklet that plays the tone renderer's samples. It asks the page
// for a block whenever fewer samples are queued or on their way than it
// keeps ahead, and plays silence (counting an underrun) when none is there.
// It starts with silence of its own, so that the page always renders one
// block at a time, close to the time its samples are played. Told that
// nothing sounds any more, it plays silence alone and asks for nothing,
// until the page wakes it with a generation of its own: the requests and
// blocks of an earlier generation are left alone.
var BLOCK = 1024; // samples the page renders at a time (21 ms)
var AHEAD = 2048; // samples kept queued or asked for

class BrimmelTone extends AudioWorkletProcessor {
  constructor() {
    super();
    this.underruns = 0;
    this.start(0);
    this.port.onmessage = (event) => {
      var message = event.data;
      if (message.wake !== undefined) {
        this.start(message.wake);
      } else if (message.generation === this.generation) {
        if (message.idle) this.idle = true;
        this.blocks.push(message.samples);
        this.queued += message.samples.length;
        this.asked -= message.samples.length;
      }
    };
  }

  start(generation) {
    this.generation = generation;
    this.idle = false;
    this.blocks = [new Float32Array(AHEAD - BLOCK)];
    this.offset = 0; // into blocks[0]
    this.queued = AHEAD - BLOCK;
    this.asked = 0;
  }

  askForMore() {
    while (!this.idle && this.queued + this.asked + BLOCK <= AHEAD) {
      this.asked += BLOCK;
      this.port.postMessage(
        { samples: BLOCK, generation: this.generation, underruns: this.underruns });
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
      if (!this.idle) this.underruns += 1;
    }
    this.askForMore();
    return true;
  }
}

registerProcessor('brimmel-tone', BrimmelTone);
