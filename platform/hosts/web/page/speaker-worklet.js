// The PC speaker, rendered on the audio thread from the changes the page posts to it.
//
// The page posts {changes: [[ms, hz], ...], sent: ms}: each change at its time on the page's
// clock (performance.now()), 0 Hz for off, and the page's clock as it posted them. The
// changes are played a fixed latency behind the page's clock, mapped onto the audio clock
// by how far the two clocks are apart; that is measured from the posts themselves (the
// audio clock when a post arrives, less its `sent`, at its smallest: a post arrives late,
// never early). The mapping moves only while the speaker is silent, never in a tone. A tone
// that comes later than the latency, while the speaker is silent, starts at once and keeps
// its length and the rhythm of the changes after it.
//
// The tone is a band-limited square wave: odd harmonics summed exactly up to 45 % of the
// sample rate for high tones, a PolyBLEP square for low ones (whose aliases come only from
// harmonics above the 65th, weaker than -36 dB), then a DC blocker.
// Seconds behind the page's clock: more than the host lets a late wake keep its time (its
// speaker latency, 60 ms), so that a change stamped that late still comes in time; the page's
// thread of a busy browser is often held up for tens of milliseconds.
const kLatency = 0.075;
const kResync = 0.0005; // while silent, the mapping follows a drift larger than this
const kMaxDrift = 2; // in a tone, only a drift larger than this (a stalled device)
const kMaxBacklog = 1; // a change this much older than now is not played
const kDriftRate = 0.0002; // how fast the smallest measured offset may grow (s per s)
const kMaxChanges = 4096;
const kAmplitude = 0.2; // children wear headphones
const kCutoffFraction = 0.45;
const kMaxHarmonics = 32;
const kDcPole = 0.998;

function polyBlep(t, dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

class SquareWave {
  constructor(rate) {
    this.rate = rate;
    this.freq = 0;
    this.phase = 0; // 0..1, high in the first half
    this.step = 0;
    this.harmonics = -1; // odd harmonics summed; 0 = PolyBLEP square, -1 = silent
    this.dcIn = 0;
    this.dcOut = 0;
  }

  // The phase runs on across a change; a tone after silence starts a period.
  setFrequency(hz) {
    if (hz === this.freq) return;
    if (this.freq === 0) this.phase = 0;
    this.freq = hz;
    this.step = hz / this.rate;
    if (hz === 0 || this.step >= 0.5) {
      this.harmonics = -1; // off, or nothing of it can be heard
      return;
    }
    const count = Math.floor((kCutoffFraction * this.rate) / hz + 1) >> 1;
    this.harmonics = Math.max(1, count);
    if (this.harmonics > kMaxHarmonics) this.harmonics = 0;
  }

  next() {
    let x = 0;
    if (this.harmonics === 0) {
      x = this.phase < 0.5 ? 1 : -1;
      x += polyBlep(this.phase, this.step);
      let half = this.phase + 0.5;
      if (half >= 1) half -= 1;
      x -= polyBlep(half, this.step);
    } else if (this.harmonics > 0) {
      const theta = 2 * Math.PI * this.phase;
      let s = Math.sin(theta);
      let c = Math.cos(theta);
      const s2 = 2 * s * c;
      const c2 = 1 - 2 * s * s;
      let sum = s;
      for (let i = 1; i < this.harmonics; ++i) {
        const sn = s * c2 + c * s2;
        c = c * c2 - s * s2;
        s = sn;
        sum += s / (2 * i + 1);
      }
      x = (4 / Math.PI) * sum;
    }
    if (this.harmonics >= 0) {
      this.phase += this.step;
      if (this.phase >= 1) this.phase -= 1;
    }
    x *= kAmplitude;
    let y = x - this.dcIn + kDcPole * this.dcOut;
    if (Math.abs(y) < 1e-12) y = 0;
    this.dcIn = x;
    this.dcOut = y;
    return y;
  }
}

class Speaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.wave = new SquareWave(sampleRate);
    this.changes = []; // [page seconds, hz], in order
    this.measured = null; // smallest audio clock less page clock seen, and when
    this.measuredAt = 0;
    this.offset = null; // audio time = page seconds + offset
    this.muted = false;
    this.tap = false;
    this.port.onmessage = (e) => this.receive(e.data);
  }

  receive(m) {
    if (!m) return;
    if (m.changes) {
      this.measure(currentTime - m.sent / 1000);
      for (const [ms, hz] of m.changes) this.changes.push([ms / 1000, hz]);
      if (this.changes.length > kMaxChanges) this.changes.splice(0, this.changes.length - kMaxChanges);
    }
    if (m.muted !== undefined) this.muted = m.muted;
    if (m.tap !== undefined) this.tap = m.tap;
    if (m.restart) this.measured = null; // the audio clock stood still: measure afresh
  }

  measure(offset) {
    if (this.measured !== null) {
      this.measured += (currentTime - this.measuredAt) * kDriftRate;
      if (this.measured <= offset) {
        this.measuredAt = currentTime;
        return;
      }
    }
    this.measured = offset;
    this.measuredAt = currentTime;
  }

  // Before a block starting at `now`: the mapping of the page's clock onto the audio clock.
  align(now) {
    if (this.measured === null) return;
    const wanted = this.measured + kLatency;
    if (this.offset === null) this.offset = wanted;
    const drift = wanted - this.offset;
    if (this.wave.freq === 0) {
      if (Math.abs(drift) > kResync) this.offset = wanted;
      // What comes late starts now, keeping the spacing of what follows it.
      while (this.changes.length > 1 && this.changes[1][0] + this.offset < now - kMaxBacklog) {
        this.changes.shift();
      }
      if (this.changes.length) {
        const first = this.changes[0][0] + this.offset;
        if (first < now - kMaxBacklog) this.changes[0][0] = now - kMaxBacklog - this.offset;
        if (first < now) this.offset += now - Math.max(first, now - kMaxBacklog);
      }
    } else if (Math.abs(drift) > kMaxDrift) {
      this.offset = wanted;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const step = 1 / sampleRate;
    this.align(currentTime);
    const changes = this.changes;
    let next = changes.length && this.offset !== null ? changes[0][0] + this.offset : Infinity;
    let sound = false;
    for (let i = 0; i < out.length; ++i) {
      const t = currentTime + i * step;
      while (next <= t) {
        this.wave.setFrequency(changes.shift()[1]);
        next = changes.length ? changes[0][0] + this.offset : Infinity;
      }
      const v = this.wave.next();
      out[i] = this.muted ? 0 : v;
      if (out[i] !== 0) sound = true;
    }
    if (this.tap && sound) {
      this.port.postMessage({ time: currentTime, rate: sampleRate, samples: out.slice() });
    }
    return true;
  }
}

registerProcessor("speaker", Speaker);
