// Plays the blocks of speaker samples that the page's host renders, in order, as they come.
// A short reserve is gathered before playing (after the start and after running dry), so the
// page's irregular turns do not break a tone; a reserve that grows too long (the audio clock
// running slow against the page's) is shortened while it is silent.
const kReserveFrames = 1024; // about 21 ms at 48 kHz
const kMaxFrames = 9600; // 200 ms

class Speaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0; // into blocks[0]
    this.queued = 0; // frames
    this.playing = false;
    this.tap = false;
    this.port.onmessage = (e) => {
      if (e.data instanceof Float32Array) {
        this.blocks.push(e.data);
        this.queued += e.data.length;
        this.trim();
      } else if (e.data && e.data.tap !== undefined) {
        this.tap = e.data.tap;
      }
    };
  }

  trim() {
    while (this.queued > kMaxFrames && this.blocks.length > 1) {
      const first = this.blocks[0];
      if (first.some((v) => v !== 0)) return;
      this.queued -= first.length - this.offset;
      this.blocks.shift();
      this.offset = 0;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (!this.playing && this.queued >= kReserveFrames) this.playing = true;
    let i = 0;
    while (this.playing && i < out.length && this.blocks.length) {
      const block = this.blocks[0];
      const n = Math.min(out.length - i, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      this.queued -= n;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (i < out.length) {
      out.fill(0, i);
      this.playing = false;
    }
    if (this.tap && out.some((v) => v !== 0)) {
      this.port.postMessage({ time: currentTime, rate: sampleRate, samples: out.slice() });
    }
    return true;
  }
}

registerProcessor("speaker", Speaker);
