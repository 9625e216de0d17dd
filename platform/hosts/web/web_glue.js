// The page side of the browser host: sleeping under Asyncify, the canvas, full screen, and
// the speaker's changes handed to an AudioWorklet. The C++ host calls these through its EM_JS functions.
var SumbuddyPage = (function () {
  "use strict";
  var page = {};
  var canvas = null;
  var context = null;
  var wake = null; // ends the current sleep early, when input arrives
  var programName = "Program"; // as the program names itself when it installs the host
  var pictureStem = "picture"; // F12's file names start so

  // What tests and the figures script read.
  // speakerLate: the latest a speaker change came to the page after its time (ms).
  page.stats = { presents: 0, firstPresent: 0, lastPresent: 0, sleeps: 0, asyncifyPeak: 0, asyncifySize: 0, speakerLate: 0 };

  // A turn for the browser without a timer's minimum delay.
  var hops = [];
  var channel = new MessageChannel();
  channel.port1.onmessage = function () {
    var f = hops.shift();
    if (f) f();
  };
  function hop(f) {
    hops.push(f);
    channel.port2.postMessage(0);
  }

  function asyncifyUsed() {
    var data = Asyncify.currData;
    if (!data) return;
    var used = HEAP32[data >> 2] - (data + 12);
    if (used > page.stats.asyncifyPeak) page.stats.asyncifyPeak = used;
    page.stats.asyncifySize = HEAP32[(data + 4) >> 2] - (data + 12);
  }

  // The program's thread sleeps for `ms` (0: just gives the browser a turn), or less when
  // input arrives and `wakeOnInput` is set.
  page.sleep = function (ms, wakeOnInput) {
    Asyncify.handleSleep(function (wakeUp) {
      var end = performance.now() + ms;
      var timer = 0;
      var done = false;
      function finish() {
        if (done) return;
        done = true;
        wake = null;
        if (timer) clearTimeout(timer);
        asyncifyUsed();
        page.stats.sleeps++;
        wakeUp();
      }
      // One timer to the end: browsers fire timers at or a little after their time, and no
      // sooner than 4 ms when timers nest (as these do: each sleep starts inside the timer
      // that ended the last one). A short sleep therefore takes a turn through the task
      // queue first, which starts a fresh, unclamped timer.
      function step() {
        timer = 0;
        var left = end - performance.now();
        if (left <= 0) finish();
        else if (left >= 4) timer = setTimeout(step, Math.ceil(left));
        else
          hop(function () {
            if (!done) timer = setTimeout(step, Math.ceil(end - performance.now()));
          });
      }
      if (wakeOnInput) wake = finish;
      if (ms <= 0) hop(finish);
      else step();
    });
  };

  page.inputArrived = function () {
    if (!wake) return;
    var w = wake;
    wake = null;
    // After the handler that delivered the input has returned to the browser.
    queueMicrotask(w);
  };

  // The picture's place in CSS pixels; the page's line about turning the phone sits in the
  // space below it (the style sheet shows it only on a touch screen held upright).
  page.placeCanvas = function (x, y, w, h) {
    canvas = canvas || document.getElementById("screen");
    var s = canvas.style;
    s.left = x + "px";
    s.top = y + "px";
    s.width = w + "px";
    s.height = h + "px";
    var turn = document.getElementById("turn");
    if (turn) turn.style.top = y + h + "px";
  };

  // The touches of the touch event being handled, by identifier, where they are to fractions
  // of a CSS pixel: the host's touch events round them down to whole CSS pixels. Seen before
  // the stage's own handlers, as the event passes the window.
  var touches = {};
  ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function (type) {
    window.addEventListener(type, function (e) {
      touches = {};
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var t = e.changedTouches[i];
        touches[t.identifier] = [t.clientX, t.clientY];
      }
    }, { capture: true, passive: true });
  });
  page.touchPosition = function (identifier) {
    return touches[identifier] || null;
  };

  page.draw = function (rgba, x, y, w, h, frameWidth, frameHeight) {
    canvas = canvas || document.getElementById("screen");
    if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
      canvas.width = frameWidth;
      canvas.height = frameHeight;
      context = null;
    }
    context = context || canvas.getContext("2d", { alpha: false });
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    context.putImageData(new ImageData(pixels, w, h), x, y);
    var now = performance.now();
    if (!page.stats.presents) page.stats.firstPresent = now;
    page.stats.presents++;
    page.stats.lastPresent = now;
  };

  page.toggleFullscreen = function () {
    var d = document;
    var element = d.fullscreenElement || d.webkitFullscreenElement;
    if (element) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
    } else {
      var root = d.documentElement;
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (request) {
        var p = request.call(root);
        if (p && p.catch) p.catch(function () {});
      }
    }
  };

  // The program's name titles the page and starts its messages; its pictures' folder names
  // the pictures F12 saves.
  page.nameProgram = function (name, folder) {
    programName = name;
    document.title = name;
    pictureStem = folder || "picture";
  };
  // The page's title, when it says more than the program's name.
  page.setTitle = function (title) {
    document.title = title;
  };

  // F12: the picture (without the pointer) downloaded as a PNG file.
  page.savePicture = function (rgba, w, h) {
    var c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
    var d = new Date();
    var two = function (n) { return (n < 10 ? "0" : "") + n; };
    var name = pictureStem + "-" + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + ".png";
    c.toBlob(function (blob) {
      if (!blob) return;
      var a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
    }, "image/png");
  };

  page.console = function (text) {
    console.log(text);
  };

  // Sound. The host posts each speaker change with its time on this clock; the worklet
  // renders them (speaker-worklet.js). Changes wait here until the worklet runs, and while
  // the sound is suspended after a quiet spell.
  var kQuietSuspendMs = 10000;
  var audio = {
    context: null,
    node: null,
    running: false,
    suspended: false,
    muted: false,
    pending: [], // [ms, hz] not yet posted
    quiet: 0, // the timer that suspends the sound
    tap: /[?&]audio-tap\b/.test(location.search),
    tapped: [], // with ?audio-tap: the blocks the worklet played, for tests
  };
  page.audio = audio;
  // The sound's context and worklet. Making them takes the page's thread for tens of
  // milliseconds, so it waits until the press that allows sound has been answered.
  audio.prepare = function () {
    if (audio.context) return;
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    try {
      audio.context = new AC({ sampleRate: 48000, latencyHint: "interactive" });
    } catch (e) {
      try {
        audio.context = new AC();
      } catch (e2) {
        return;
      }
    }
    var ctx = audio.context;
    if (!ctx.audioWorklet) return; // no worklets (not a secure context): no sound
    ctx.audioWorklet
      .addModule(new URL("speaker-worklet.js", document.baseURI).href)
      .then(function () {
        if (audio.context !== ctx) return;
        var node = new AudioWorkletNode(ctx, "speaker", {
          numberOfInputs: 0,
          numberOfOutputs: 1,
          outputChannelCount: [1],
        });
        node.connect(ctx.destination);
        if (audio.tap) {
          node.port.onmessage = function (e) {
            audio.tapped.push(e.data);
          };
        }
        node.port.postMessage({ tap: audio.tap, muted: audio.muted });
        audio.node = node;
        audio.running = true;
        audio.flush();
        audio.quietSoon();
      })
      .catch(function (e) {
        console.warn(programName + ": no sound (" + e + ")");
      });
  };
  // The first press or key: the browser lets a context run from now on. What the speaker
  // plays meanwhile waits here and is played from its start.
  audio.start = function () {
    audio.started = true;
    setTimeout(function () {
      audio.prepare();
      if (audio.context && audio.context.resume) audio.context.resume();
    }, 100);
  };
  audio.flush = function () {
    if (!audio.node || audio.suspended || !audio.pending.length) return;
    audio.node.port.postMessage({ changes: audio.pending, sent: performance.now() });
    audio.pending = [];
  };
  audio.change = function (ms, hz) {
    var late = performance.now() - ms;
    if (late > page.stats.speakerLate) page.stats.speakerLate = late;
    audio.pending.push([ms, hz]);
    if (audio.pending.length > 4096) audio.pending.splice(0, audio.pending.length - 4096);
    if (hz === 0) {
      audio.quietSoon();
    } else {
      clearTimeout(audio.quiet);
      audio.quiet = 0;
      if (audio.suspended) audio.resume();
    }
    audio.flush();
  };
  audio.mute = function (muted) {
    audio.muted = muted;
    if (audio.node) audio.node.port.postMessage({ muted: muted });
  };
  // After a quiet spell the context stops, and its worklet with it.
  audio.quietSoon = function () {
    clearTimeout(audio.quiet);
    audio.quiet = setTimeout(function () {
      audio.quiet = 0;
      if (!audio.context || audio.suspended) return;
      audio.suspended = true;
      audio.context.suspend();
    }, kQuietSuspendMs);
  };
  // The audio clock stood still while suspended: the worklet measures it afresh, and what
  // the speaker played meanwhile is posted once it runs.
  audio.resume = function () {
    var ctx = audio.context;
    ctx.resume().then(function () {
      if (audio.context !== ctx || !audio.suspended) return;
      audio.suspended = false;
      if (audio.node) audio.node.port.postMessage({ restart: true });
      audio.flush();
    });
  };
  audio.close = function () {
    clearTimeout(audio.quiet);
    if (audio.node) audio.node.disconnect();
    if (audio.context && audio.context.close) audio.context.close();
    audio.node = null;
    audio.context = null;
    audio.running = false;
    audio.pending = [];
  };

  // The page's address: the value of a parameter (?name=value&flag), "" for one without a
  // value, null when it is absent.
  page.addressParameter = function (name) {
    try {
      return new URLSearchParams(location.search).get(name);
    } catch (e) {
      return null;
    }
  };

  // A line under the picture, for the person beside the child.
  page.note = function (text) {
    var line = document.getElementById("note");
    if (!line) {
      line = document.createElement("div");
      line.id = "note";
      line.setAttribute("role", "status");
      document.body.appendChild(line);
    }
    line.textContent = text;
  };

  // Records the program keeps in the browser's IndexedDB, a database of the program's own
  // ("<folder>-records") with an object store for each kind of record: each record a line of
  // text, put in a transaction of its own. A key of "" counts up by itself. The first use
  // asks the browser to keep the storage (persistent storage), so that it is not cleared
  // when space runs short.
  var kRecordKinds = ["cards", "turns"];
  var records = { db: null, opening: null, failed: false };
  // Opens the database at `version` (undefined: as it is), making the stores it lacks; a
  // database that lacks some without an upgrade (made empty by someone else) is opened
  // again one version up.
  function openDatabase(name, version, resolve, failed) {
    var request = version === undefined ? indexedDB.open(name) : indexedDB.open(name, version);
    request.onupgradeneeded = function () {
      var db = request.result;
      kRecordKinds.forEach(function (kind) {
        if (!db.objectStoreNames.contains(kind)) db.createObjectStore(kind, { autoIncrement: true });
      });
    };
    request.onsuccess = function () {
      var db = request.result;
      var whole = kRecordKinds.every(function (kind) { return db.objectStoreNames.contains(kind); });
      if (whole) return resolve(db);
      var next = db.version + 1;
      db.close();
      if (version !== undefined && version >= next) return failed();
      openDatabase(name, next, resolve, failed);
    };
    request.onerror = failed;
    request.onblocked = failed;
  }
  function openRecords() {
    if (records.db || records.failed) return Promise.resolve(records.db);
    if (records.opening) return records.opening;
    records.opening = new Promise(function (resolve) {
      var failed = function () {
        records.failed = true;
        resolve(null);
      };
      try {
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
        openDatabase((pictureStem || "program") + "-records", undefined, function (db) {
          records.db = db;
          // Another page of the program that must make its stores asks this one to let go.
          db.onversionchange = function () {
            db.close();
            records.db = null;
            records.opening = null;
          };
          resolve(db);
        }, failed);
      } catch (e) {
        failed();
      }
    });
    return records.opening;
  }
  page.records = {
    // Puts one record; `done(ok)` is told whether it was kept, once it is.
    put: function (kind, key, text, done) {
      openRecords().then(function (db) {
        if (!db) return done && done(false);
        try {
          var t = db.transaction(kind, "readwrite");
          if (key === "") t.objectStore(kind).add(text);
          else t.objectStore(kind).put(text, key);
          t.oncomplete = function () { if (done) done(true); };
          t.onerror = t.onabort = function () { if (done) done(false); };
        } catch (e) {
          if (done) done(false);
        }
      });
    },
    // Every record of a kind in key order, as lines; null without a store.
    read: function (kind) {
      return openRecords().then(function (db) {
        if (!db) return null;
        return new Promise(function (resolve) {
          try {
            var r = db.transaction(kind, "readonly").objectStore(kind).getAll();
            r.onsuccess = function () { resolve(r.result.join("\n")); };
            r.onerror = function () { resolve(null); };
          } catch (e) {
            resolve(null);
          }
        });
      });
    },
  };
  // The same for the program's thread, which waits for it (Asyncify): the length of the
  // text in UTF-8 bytes, or -1; takeRecords then copies the text into the program's memory.
  var lastRead = "";
  page.readRecords = function (kind) {
    return Asyncify.handleSleep(function (wakeUp) {
      page.records.read(kind).then(function (text) {
        lastRead = text === null ? "" : text;
        wakeUp(text === null ? -1 : lengthBytesUTF8(text));
      });
    });
  };
  page.takeRecords = function (out, size) {
    stringToUTF8(lastRead, out, size);
    lastRead = "";
  };

  page.goodbye = function () {
    audio.close();
    wake = null;
    if (typeof Module.onGoodbye === "function") Module.onGoodbye();
  };

  return page;
})();
