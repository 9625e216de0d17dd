// Starts the program in the page: checks what the browser offers, keeps an offline copy through
// the service worker, wires the page's buttons and loads the program.
//
// A start that fails because a file is damaged (a program that does not compile, a script
// cut short, the files of two builds mixed) clears the offline copy, fetches the files again
// from the network past the browser's cache, and loads once more. Should that fail too, the
// page says so in plain words.
(function () {
  "use strict";
  // The program's files are named after it, as the page's meta "program" gives it.
  var programMeta = document.querySelector('meta[name="program"]');
  var kProgram = programMeta ? programMeta.content : "sumbuddy";
  // The files a start needs, as the site names them.
  var kStartFiles = ["./", "page-texts.js", "start.js", "page.css", kProgram + ".js", kProgram + ".wasm", "speaker-worklet.js"];
  // The program's name is the page's title; its offline copies are the caches whose names
  // start with the name the page's meta "offline-cache" gives (the build writes both).
  var kName = document.title || "The program";
  var cacheMeta = document.querySelector('meta[name="offline-cache"]');
  var kCachePrefix = (cacheMeta ? cacheMeta.content : "sumbuddy") + "-";
  var kRetried = kCachePrefix + "fetched-again";

  // The page's languages in order: ?lang= first, then the browser's. The program looks for
  // its catalogs in the same order (Module.languages); the page's own texts come from
  // page-texts.js, made from the toolkit's catalogs when the site is built. An English
  // language before any other keeps the page in English.
  function pageLanguages() {
    var list = [];
    var asked = new URLSearchParams(location.search).get("lang");
    if (asked) list.push(asked);
    (navigator.languages || [navigator.language]).forEach(function (l) { if (l) list.push(l); });
    return list.filter(function (l) { return /^[A-Za-z]+([_-][A-Za-z0-9]+)?$/.test(l); })
      .map(function (l) { return l.replace("-", "_"); });
  }
  var kLanguages = pageLanguages();
  var kTexts = (function () {
    var all = window.SumbuddyPageTexts || {};
    for (var i = 0; i < kLanguages.length; i++) {
      var whole = kLanguages[i];
      var base = whole.split("_")[0];
      if (base.toLowerCase() === "en") return null;
      if (all[whole]) return { language: whole, texts: all[whole] };
      if (all[base]) return { language: base, texts: all[base] };
    }
    return null;
  })();
  // A text of the page in the language in force, each "%s" in turn the next argument.
  function pageText(english) {
    var t = (kTexts && kTexts.texts[english]) || english;
    var args = Array.prototype.slice.call(arguments, 1);
    return t.replace(/%s/g, function () { return args.length ? args.shift() : "%s"; });
  }
  if (kTexts) {
    document.documentElement.lang = kTexts.language.replace("_", "-");
    document.querySelector("#goodbye p").textContent = pageText("Goodbye");
    document.getElementById("again").textContent = pageText("Start again");
    document.getElementById("fullscreen").setAttribute("aria-label", pageText("Full screen"));
  }

  function fail(text) {
    document.getElementById("message").textContent = text;
    document.body.classList.add("failed");
  }
  function note(key, value) {
    try {
      if (value) sessionStorage.setItem(key, value);
      else sessionStorage.removeItem(key);
      return true;
    } catch (e) {
      return false; // no storage for this page: no second try
    }
  }
  function noted(key) {
    try {
      return sessionStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(pageText("%s needs a browser that runs WebAssembly. Please open this page in a newer browser.", kName));
    return;
  }
  if (!(window.AudioContext || window.webkitAudioContext)) {
    fail(pageText("%s needs a browser that plays Web Audio. Please open this page in a newer browser.", kName));
    return;
  }

  var started = false;
  var failedStart = false;
  function damagedStart(what) {
    if (started || failedStart) return;
    failedStart = true;
    console.warn(kName + ": the start failed (" + what + ")");
    if (noted(kRetried) || !note(kRetried, "1")) {
      note(kRetried, null);
      fail(pageText("%s's files on this website are damaged or incomplete, so it cannot start. " +
        "Please ask whoever looks after the website to copy %s's files to it again, " +
        "then reload this page.", kName, kName));
      return;
    }
    fail(pageText("%s is fetching its files again\u2026", kName));
    fetchAgain().then(
      function () { location.reload(); },
      function () {
        note(kRetried, null);
        fail(pageText("%s's files were damaged and could not be fetched again. " +
          "Check the connection and reload the page.", kName));
      });
  }
  // The offline copy gone, and the browser's own cache given the network's files.
  function fetchAgain() {
    var workers = "serviceWorker" in navigator
      ? navigator.serviceWorker.getRegistrations().then(function (all) {
          return Promise.all(all.map(function (r) { return r.unregister(); }));
        })
      : Promise.resolve();
    var copies = window.caches
      ? caches.keys().then(function (names) {
          return Promise.all(names.filter(function (n) { return n.indexOf(kCachePrefix) === 0 && /^[0-9a-f]{16}$/.test(n.slice(kCachePrefix.length)); })
            .map(function (n) { return caches.delete(n); }));
        })
      : Promise.resolve();
    return Promise.all([workers, copies]).then(function () {
      return Promise.all(kStartFiles.map(function (file) {
        return fetch(file, { cache: "reload", credentials: "same-origin" }).then(function (r) {
          return r.arrayBuffer();
        });
      }));
    });
  }

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(function (e) {
      console.warn(kName + ": no offline copy (" + e + ")");
    });
  }
  document.getElementById("fullscreen").addEventListener("click", function () {
    SumbuddyPage.toggleFullscreen();
  });
  document.getElementById("again").addEventListener("click", function () {
    location.reload();
  });
  var stage = document.getElementById("stage");
  stage.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  stage.addEventListener("wheel", function (e) { e.preventDefault(); }, { passive: false });
  stage.addEventListener("dblclick", function (e) { e.preventDefault(); });
  window.Module = {
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      started = true;
      note(kRetried, null);
    },
    onAbort: function (what) {
      if (!started) damagedStart(what);
      else fail(pageText("%s stopped (%s). Reload the page to start again.", kName, what));
    },
    onGoodbye: function () { document.body.classList.add("ended"); },
    languages: kLanguages.join(":"),
  };
  var script = document.createElement("script");
  // The start after the files were fetched again asks for the script under a name of its
  // own: the browser may still hold the damaged script from the last start (in memory, or
  // where a service worker took charge while the files were fetched) and give it again for
  // its usual name. The offline copy, which ignores the query, holds only whole files.
  script.src = noted(kRetried) ? kProgram + ".js?fetched-again=" + Date.now() : kProgram + ".js";
  // A script cut short does not run: its syntax error is the sign.
  window.addEventListener("error", function (e) {
    if (e.filename && e.filename.split("?")[0].split("/").pop() === kProgram + ".js") damagedStart(e.message);
  });
  script.onerror = function () { fail(pageText("%s could not be loaded. Check the connection and reload the page.", kName)); };
  document.body.appendChild(script);
})();
