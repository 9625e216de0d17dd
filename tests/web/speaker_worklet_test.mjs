// The speaker's audio worklet (platform/hosts/web/page/speaker-worklet.js) run in Node, with
// an audio clock the test moves: what it renders from the changes the page posts.
//   node tests/web/speaker_worklet_test.mjs
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

import { root } from "./screen.mjs";

const source = readFileSync(path.join(root, "platform/hosts/web/page/speaker-worklet.js"), "utf8");
const kRate = 48000;
const kQuantum = 128;
const kPageAtAudioZero = 5000; // the page's clock (ms) when the audio clock starts
const kDcPole = 0.998;
let latency = 0; // ms, the worklet's own

// One worklet. post(sentMs, message) delivers a message at the page time it is posted (the
// next render quantum sees it); run(untilMs) renders up to a page time.
function speaker() {
  const posted = [];
  const sandbox = { sampleRate: kRate, currentTime: 0 };
  sandbox.AudioWorkletProcessor = class {
    constructor() {
      this.port = { postMessage: (m) => posted.push(m), onmessage: null };
    }
  };
  sandbox.registerProcessor = (name, cls) => (sandbox.Speaker = cls);
  vm.createContext(sandbox);
  vm.runInContext(source, sandbox);
  const node = new sandbox.Speaker();
  latency = vm.runInContext("kLatency", sandbox) * 1000;
  const inbox = [];
  const out = [];
  const pageMs = (audioS) => kPageAtAudioZero + audioS * 1000;
  return {
    posted,
    post(sentMs, message) {
      inbox.push({ at: sentMs, message });
      inbox.sort((a, b) => a.at - b.at);
    },
    changes(sentMs, changes) {
      this.post(sentMs, { changes, sent: sentMs });
    },
    run(untilMs) {
      while (pageMs(sandbox.currentTime) < untilMs) {
        while (inbox.length && inbox[0].at <= pageMs(sandbox.currentTime)) node.port.onmessage({ data: inbox.shift().message });
        const block = new Float32Array(kQuantum);
        node.process([], [[block]]);
        out.push(...block);
        sandbox.currentTime += kQuantum / kRate;
      }
      return Float32Array.from(out);
    },
  };
}

// Where sound starts and where the last tone stops (after it, only the DC blocker's decay).
function span(x) {
  let first = -1;
  let last = -1;
  for (let i = 0; i < x.length; ++i) {
    if (first < 0 && x[i] !== 0) first = i;
    if (i > 0 && Math.abs(x[i] - kDcPole * x[i - 1]) > 1e-6) last = i;
  }
  return { first, end: last + 1 };
}

function amplitude(x, f, from = 0, to = x.length) {
  let re = 0;
  let im = 0;
  for (let i = from; i < to; ++i) {
    const w = (2 * Math.PI * f * i) / kRate;
    re += x[i] * Math.cos(w);
    im -= x[i] * Math.sin(w);
  }
  return (2 * Math.hypot(re, im)) / (to - from);
}

// A run of ten 40 ms tones starting at page time t (ms), then off: the feedback after a
// right answer, each change on its own post.
const kRun = Array.from({ length: 10 }, (_, i) => [40 * i, 100 + 2000 * i]).concat([[400, 0]]);

function playRun(lateness) {
  const s = speaker();
  s.changes(kPageAtAudioZero, [[kPageAtAudioZero, 0]]); // the first post: the clocks' distance
  const t = kPageAtAudioZero + 200;
  let sent = 0; // the page posts in order: a late post holds up those after it
  kRun.forEach(([at, hz], i) => {
    sent = Math.max(sent, t + at + lateness(i));
    s.changes(sent, [[t + at, hz]]);
  });
  return { start: t, out: s.run(t + 1000) };
}

test("a page late by less than the latency changes nothing that is heard", () => {
  const onTime = playRun(() => 0);
  const { first, end } = span(onTime.out);
  // Heard the latency behind the page's clock, 400 ms long to the sample.
  assert.ok(Math.abs(first - ((onTime.start - kPageAtAudioZero + latency) * kRate) / 1000) <= 1, `starts at sample ${first}`);
  assert.ok(Math.abs(end - first - 0.4 * kRate) <= 1, `lasts ${end - first} samples`);
  // Late by up to the latency, less one render quantum (the worklet's own step).
  const most = latency - (1000 * kQuantum) / kRate - 0.1;
  for (const [what, lateness] of [
    ["every post late by almost the latency", () => most],
    ["posts late by 0 to almost the latency in turn", (i) => [0, 1, 0.3, 0.8, 0.1, 0.7, 1, 0, 0.5, 0.9, 1][i] * most],
  ]) {
    const late = playRun(lateness).out;
    const differing = late.findIndex((v, i) => v !== onTime.out[i]);
    assert.equal(differing, -1, `${what}: differs from sample ${differing}`);
  }
});

test("a run that comes later than the latency starts at once and keeps its length", () => {
  const s = speaker();
  s.changes(kPageAtAudioZero, [[kPageAtAudioZero, 0]]);
  const t = kPageAtAudioZero + 200;
  const late = latency + 50;
  s.changes(t + late, kRun.map(([at, hz]) => [t + at, hz])); // all of them, too late
  const { first, end } = span(s.run(t + 1000));
  const arrival = ((t + late - kPageAtAudioZero) * kRate) / 1000;
  assert.ok(first >= arrival && first <= arrival + kQuantum, `starts at sample ${first}, posted at ${arrival}`);
  assert.ok(Math.abs(end - first - 0.4 * kRate) <= 1, `lasts ${end - first} samples`);
});

test("muted, nothing is played; unmuted, the next tone is", () => {
  const s = speaker();
  s.post(kPageAtAudioZero, { muted: true });
  s.changes(kPageAtAudioZero + 100, [[kPageAtAudioZero + 100, 1000], [kPageAtAudioZero + 200, 0]]);
  // Muting and unmuting are heard at once; tones are heard the latency after their time.
  const unmute = 200 + latency + 200; // the muted tone long faded
  s.post(kPageAtAudioZero + unmute, { muted: false });
  s.changes(kPageAtAudioZero + unmute, [[kPageAtAudioZero + unmute, 1000], [kPageAtAudioZero + unmute + 100, 0]]);
  const x = s.run(kPageAtAudioZero + unmute + 300);
  const peak = (from, to) => x.subarray((from * kRate) / 1000, (to * kRate) / 1000).reduce((m, v) => Math.max(m, Math.abs(v)), 0);
  assert.ok(peak(0, unmute) < 1e-4, "sound while muted");
  assert.ok(peak(unmute + latency + 10, unmute + latency + 90) > 0.15, "no sound after unmuting");
});

test("tones above the Nyquist frequency are silent, the highest feedback tone does not alias", () => {
  for (const [hz, silent] of [[40000, true], [24000, true], [23999, false], [18100, false], [100, false]]) {
    const s = speaker();
    s.changes(kPageAtAudioZero, [[kPageAtAudioZero, hz], [kPageAtAudioZero + 1100, 0]]);
    const x = s.run(kPageAtAudioZero + 1200);
    const from = Math.round(0.1 * kRate);
    const tone = x.subarray(from, from + kRate); // one second of the tone: 1 Hz resolution
    const peak = tone.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    if (silent) {
      assert.equal(peak, 0, `${hz} Hz is heard`);
      continue;
    }
    assert.ok(peak > 0.15, `${hz} Hz: peak ${peak}`);
    const fundamental = amplitude(tone, hz);
    let worst = 0;
    for (let k = 3; k < 400; k += 2) {
      let alias = (k * hz) % kRate;
      if (k * hz < kRate / 2) continue;
      if (alias > kRate / 2) alias = kRate - alias;
      const ratio = alias / hz;
      if (alias < 20 || alias > 16000 || (Math.abs(ratio - Math.round(ratio)) < 1e-9 && Math.round(ratio) % 2 === 1)) continue;
      worst = Math.max(worst, amplitude(tone, alias));
    }
    assert.ok(worst < fundamental * 1e-3, `${hz} Hz: an alias at ${(20 * Math.log10(worst / fundamental)).toFixed(1)} dB`);
  }
});
