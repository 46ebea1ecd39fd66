// The page around Pelundario: loads the game (pelundario.js, its .wasm and
// .data) with a progress bar and starts it with the command line the
// address asks for, fits the canvas to the window, starts Web Audio on the
// player's first gesture (an AudioWorklet where the page is a secure
// context, a ScriptProcessor node elsewhere), handles fullscreen and the
// touch controls, tells the game when the page is left, hidden or closed,
// keeps the site for offline play, and hands out what a fast replay wrote.
//
//   index.html                        the game
//   index.html?demo=1                 the game, showing its demo games at once
//   index.html?touch=1 (or touch=0)   with the touch controls (or without),
//                                     whatever the device says it is
//   index.html?record=1               the game, offering its input as a replay
//   index.html?replay=URL             a replay played in real time, then the keys
//   index.html?replay=URL&trace=1     the replay as fast as possible, writing
//                                     the trace `pelundario --headless` writes
//                                     (also screenshot=1, wav=1, frames=N)
//
// window.pelundario is the page's face for its tests and benchmark.
"use strict";

(function () {
  const Width = 640, Height = 360;  // game pixels
  // On a touch screen, below this share of the largest picture that fits,
  // whole steps give way to a fit in between (a phone held upright has room
  // for 1.8 steps). Elsewhere whole steps count as long as one fits.
  const TouchWholeStepsAtLeast = 0.75;
  const params = new URLSearchParams(location.search);
  const byId = (id) => document.getElementById(id);
  const canvas = byId("screen"), stage = byId("stage"), overlay = byId("overlay");
  const message = byId("message"), note = byId("note"), bar = byId("bar");
  const startButton = byId("start"), againButton = byId("again"), failure = byId("failure");
  const progress = byId("progress"), loaded = byId("loaded"), loading = byId("loading");
  const fullscreenButton = byId("fullscreen");
  const files = JSON.parse(byId("files").textContent);

  const replayUrl = params.get("replay");
  const outputs = {trace: "/trace.jsonl", screenshot: "/screenshot.bmp", wav: "/sound.wav"};
  const fast = replayUrl !== null && Object.keys(outputs).some((k) => params.get(k) === "1");
  const recording = params.get("record") === "1" && replayUrl === null;
  const RecordingPath = "/recording.replay";
  // The game lives in the page's memory under this home; the player knows
  // the files by their names only.
  const VirtualHome = /\/home\/web_user\/\.config\/pelundario\//g;

  let onStarted, onReplay;
  const page = {
    canvas,
    shell: 0,
    mode: "",
    firstFrameMs: null,  // performance.now() of the first picture on the canvas
    audio: null,         // once the gesture has started Web Audio
    presented() {
      if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
    },
    showMessage(text) {
      message.textContent = text.replace(VirtualHome, "");
    },
    // The browser refused to keep a file in its storage.
    storageRefused(path) {
      const what = path.endsWith("ranking.dat") ? "the ranking" : "the settings";
      note.textContent = `This browser refuses to keep ${what} (its storage is full or ` +
                         "switched off for this site): they last only until the page closes.";
    },
    // The game's fullscreen setting. The browser grants fullscreen only in
    // a gesture: before the first one, the gesture that starts the page
    // carries it out.
    fullscreenAtStart: false,
    setFullscreen(on) {
      if (fast) return;  // a replay run shows its frames where it is
      if (!begun) {
        this.fullscreenAtStart = on;
      } else if (on !== (document.fullscreenElement === stage)) {
        toggleFullscreen();
      }
    },
    started(shell, mode) {
      this.shell = shell;
      this.mode = mode;
      loading.hidden = true;
      if (!begun) startButton.hidden = false;
      onStarted(mode);
    },
    // The player quit: the game has shut down, its ranking saved.
    ended() {
      this.shell = 0;
      this.mode = "ended";
      overlay.classList.remove("gone");
      startButton.hidden = true;
      failure.textContent = "Pelundario has ended; the ranking is saved.";
      failure.hidden = false;
      againButton.hidden = false;
      againButton.focus();
    },
    replayFinished(frames, error) {
      const written = {};
      for (const [name, path] of Object.entries(outputs)) {
        if (params.get(name) !== "1" || error) continue;
        try {
          written[name] = Module.FS.readFile(path);
        } catch (e) {
          continue;  // not written: the error says why
        }
        offerDownload(written[name], path.substring(1));
      }
      this.showMessage(error ? "replay: " + error : "replay done: " + frames + " frames");
      onReplay({frames, error, files: written});
    },
  };

  function offerDownload(bytes, name, text = "Download " + name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes]));
    link.download = name;
    link.textContent = text;
    bar.appendChild(link);
    return link;
  }

  // What stopped the page from loading, where the picture would be.
  function showFailure(text) {
    loading.hidden = true;
    startButton.hidden = true;
    failure.textContent = text;
    failure.hidden = false;
    overlay.classList.remove("gone");
  }

  // ---- The canvas: whole steps of device pixels where they fill enough ----

  const touchWanted = params.get("touch");
  let touch = touchWanted === "1" ||
      (touchWanted !== "0" && (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches));

  // The largest picture in room (CSS px): whole steps of device pixels
  // unless they would leave it much smaller than the room allows.
  function pictureSize(roomWidth, roomHeight, ratio) {
    const largest = Math.max(0, Math.min(roomWidth / Width, roomHeight / Height));
    const steps = Math.floor(largest * ratio + 1e-9);
    const enough = touch ? TouchWholeStepsAtLeast * largest : 0;
    if (steps >= 1 && steps / ratio >= enough) {
      return {width: Width * steps / ratio, height: Height * steps / ratio, whole: true};
    }
    // Whole device pixels still, so the edges stay sharp.
    const width = Math.max(1, Math.floor(Width * largest * ratio)) / ratio;
    return {width, height: width * Height / Width, whole: false};
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === stage;
    const viewWidth = document.documentElement.clientWidth || window.innerWidth;
    const viewHeight = window.innerHeight;
    document.body.classList.toggle("touch", touch);
    let size;
    if (touch) {
      const portrait = viewHeight > viewWidth;
      document.body.classList.toggle("portrait", portrait);
      document.body.classList.toggle("landscape", !portrait);
      // Room for thumbs: below the picture upright, beside it on its side.
      const pad = portrait ? Math.min(viewWidth * 0.46, viewHeight * 0.32, 240)
                           : Math.min(viewHeight * 0.62, viewWidth * 0.2, 240);
      stage.style.setProperty("--pad", pad + "px");
      size = portrait ? pictureSize(viewWidth, viewHeight - pad - 24, ratio)
                      : pictureSize(viewWidth - 2 * pad - 24, viewHeight, ratio);
    } else if (full) {
      size = pictureSize(viewWidth, viewHeight, ratio);
    } else {
      // With its margin and frame where they fit beside the picture; where
      // they would cost a step, the picture fills the window and the
      // controls below it are scrolled to.
      const framed = pictureSize(viewWidth - 36, viewHeight - bar.offsetHeight - 40, ratio);
      const filled = pictureSize(viewWidth, viewHeight, ratio);
      const useFilled = filled.width > framed.width;
      stage.classList.toggle("filled", useFilled);
      size = useFilled ? filled : framed;
    }
    canvas.style.width = size.width + "px";
    canvas.style.height = size.height + "px";
    alignToDevicePixels(ratio);
  }

  // Centring can put the picture's edge between two device pixels, which
  // blends its outer row and column: move it onto whole ones.
  function alignToDevicePixels(ratio) {
    canvas.style.translate = "";
    const box = canvas.getBoundingClientRect();
    const shift = (v) => (Math.round(v * ratio) - v * ratio) / ratio;
    const dx = shift(box.left), dy = shift(box.top);
    if (dx !== 0 || dy !== 0) canvas.style.translate = `${dx}px ${dy}px`;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch((e) => page.showMessage("no fullscreen: " + e.message));
    }
  }

  // ---- Sound: blocks from the game to the player of blocks ----------------

  function noSound(why) {
    page.showMessage("No sound: " + why + ". The game plays silent.");
  }

  function startAudio() {
    if (page.audio || fast) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      noSound("this browser offers no Web Audio");
      return;
    }
    let context;
    try {
      // Inside the gesture, so the browser lets it run.
      context = new Context({sampleRate: 44100, latencyHint: "interactive"});
    } catch (e) {
      noSound("the browser would not open its sound output (" + e.message + ")");
      return;
    }
    const audio = {
      context,
      kind: "",     // "worklet" or "script" once it plays
      node: null,
      stats: null,
      taps: [],
      send: null,   // a message for the player of blocks
      post(index, samples) {
        if (this.send) this.send({index, samples}, [samples.buffer]);
      },
      tap(blocks) {
        return new Promise((resolve) => {
          this.taps.push(resolve);
          this.send({tap: blocks});
        });
      },
      report(data) {
        if (data.stats) this.stats = data.stats;
        if (data.tapped) this.taps.shift()(data.tapped);
      },
    };
    page.audio = audio;
    // The worklet exists in secure contexts only (https, localhost).
    if (context.audioWorklet && typeof AudioWorkletNode !== "undefined") {
      context.audioWorklet.addModule(files["audio_blocks.js"].file).then(() => {
        const node = new AudioWorkletNode(context, "pelundario-blocks",
                                          {numberOfInputs: 0, outputChannelCount: [2]});
        node.port.onmessage = (event) => audio.report(event.data);
        node.connect(context.destination);
        audio.node = node;
        audio.kind = "worklet";
        audio.send = (m, transfer) => node.port.postMessage(m, transfer || []);
      }).catch((e) => {
        console.warn("pelundario: no sound worklet (" + e.message + "); playing on the page");
        startScriptNode(audio);
      });
    } else {
      startScriptNode(audio);
    }
  }

  // The same player of blocks on the page's thread, fed by a ScriptProcessor
  // node: older, but there in every context.
  const ScriptNodeFrames = 1024;  // per call: 23 ms
  function startScriptNode(audio) {
    loadScript(files["audio_blocks.js"].file).then(() => {
      const player = new window.PelundarioBlockPlayer((data) => audio.report(data));
      const node = audio.context.createScriptProcessor(ScriptNodeFrames, 0, 2);
      node.onaudioprocess = (event) => {
        player.fill(event.outputBuffer.getChannelData(0), event.outputBuffer.getChannelData(1));
      };
      node.connect(audio.context.destination);
      audio.node = node;
      audio.kind = "script";
      audio.send = (m) => player.receive(m);
    }).catch((e) => noSound("its player did not load (" + e.message + ")"));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error("cannot load " + src));
      document.body.appendChild(script);
    });
  }

  // A key such as Escape is no gesture to the browser, so the sound it
  // started waits; any later gesture lets it run.
  function resumeAudio() {
    const context = page.audio && page.audio.context;
    if (context && context.state === "suspended" && !document.hidden) {
      context.resume().catch(() => {});
    }
  }

  // ---- The first gesture, keys of the page, leaving the page ---------------

  let begun = fast;  // a fast replay needs no gesture: it makes no sound
  function begin() {
    if (begun || page.mode === "" || page.mode === "ended") return;
    begun = true;
    overlay.classList.add("gone");
    startButton.hidden = true;
    startAudio();
    if (page.fullscreenAtStart) toggleFullscreen();
    // After the press that started the page has put the focus where it fell.
    setTimeout(() => canvas.focus({preventScroll: true}), 0);
  }
  if (fast) overlay.classList.add("gone");

  const modifiers = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "OS", "Tab"]);
  // Capturing, so that it sees a key before the game does.
  window.addEventListener("keydown", (event) => {
    resumeAudio();
    if (event.key === "F11") {
      event.preventDefault();
      if (!begun) page.fullscreenAtStart = false;  // this key decides
      begin();
      toggleFullscreen();
      return;
    }
    if (begun || page.mode === "" || modifiers.has(event.key) || event.ctrlKey ||
        event.metaKey || event.altKey) {
      return;
    }
    // The key that starts the page is not a key of the game: it would choose
    // a mode before the player has seen the title.
    event.preventDefault();
    event.stopImmediatePropagation();
    begin();
  }, true);
  startButton.addEventListener("click", begin);
  overlay.addEventListener("click", (event) => {
    if (event.target === overlay) begin();
  });
  againButton.addEventListener("click", () => location.reload());
  // The click that ends the gesture which started the page is not a tap
  // on the picture below the start button.
  const StartingClickMs = 100;  // from the lift to its click
  let startingPointer = null, startingLiftMs = -Infinity;
  document.addEventListener("pointerdown", (event) => {
    resumeAudio();
    if (event.pointerType === "touch" && !touch && touchWanted !== "0") {
      touch = true;
      fit();
    }
    if (begun || (event.target.closest && event.target.closest("#bar, table, #again"))) return;
    begin();
    if (begun) startingPointer = event.pointerId;
  });
  document.addEventListener("pointerup", (event) => {
    if (event.pointerId !== startingPointer) return;
    startingPointer = null;
    startingLiftMs = performance.now();
  });
  document.addEventListener("touchend", resumeAudio);
  // Some browsers (a phone's Safari) give a page no fullscreen at all.
  if (!document.fullscreenEnabled || !stage.requestFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener("click", (event) => {
    toggleFullscreen();
    // Clicked, the focus goes back to the game, whose keys are read there.
    if (event.detail > 0) canvas.focus({preventScroll: true});
  });
  window.addEventListener("resize", fit);

  function playing() {
    return page.mode === "play" && page.shell !== 0;
  }
  document.addEventListener("fullscreenchange", () => {
    fit();
    // The page's button is outside the fullscreen picture, and the browser
    // takes the focus from it: the game's picture has it then.
    setTimeout(() => {
      const focused = document.activeElement;
      if (!focused || focused === document.body) canvas.focus({preventScroll: true});
    }, 0);
    if (playing()) {
      Module._pelundario_fullscreen_changed(page.shell, document.fullscreenElement ? 1 : 0);
    }
  });
  // Leaving the page pauses a game and, with mute in the background, silences it.
  window.addEventListener("blur", () => {
    releaseTouch();
    if (playing()) Module._pelundario_page_left(page.shell);
  });
  window.addEventListener("focus", () => {
    if (playing()) Module._pelundario_page_entered(page.shell);
  });
  // A pad pulled out in play leaves its player without controls: the game pauses.
  window.addEventListener("gamepaddisconnected", () => {
    if (playing()) Module._pelundario_pad_removed(page.shell);
  });
  document.addEventListener("visibilitychange", () => {
    if (!playing()) return;
    Module._pelundario_page_hidden(page.shell, document.hidden ? 1 : 0);
    // Shown again behind another window, the page is still in the background.
    if (!document.hidden && document.hasFocus()) Module._pelundario_page_entered(page.shell);
    if (page.audio) {
      const change = document.hidden ? page.audio.context.suspend() : page.audio.context.resume();
      change.catch(() => {});
    }
  });
  window.addEventListener("pagehide", () => {
    if (playing()) Module._pelundario_page_closing(page.shell);
    page.shell = 0;
  });
  window.addEventListener("pageshow", (event) => {
    // Back from the browser's page cache: the game was shut down on leaving.
    if (event.persisted) location.reload();
  });

  // ---- Touch: buttons held as a pad's, taps on the picture -----------------

  // Each control group is one player's; what its held buttons add up to
  // goes to the game as that player's touch sample.
  const touchPlayers = [{
    group: [byId("touch-move"), byId("touch-act")],
    send: (mask, buttons) => Module._pelundario_touch_held(page.shell, mask, buttons, 0),
    held: new Map(),  // pointerId -> button
  }];

  function sendTouch(player) {
    let mask = 0, buttons = 0;
    for (const button of player.held.values()) {
      mask |= Number(button.dataset.mask || 0);
      buttons |= Number(button.dataset.buttons || 0);
    }
    for (const element of player.group) {
      for (const button of element.querySelectorAll("button")) {
        button.classList.toggle("held", [...player.held.values()].includes(button));
      }
    }
    if (playing()) player.send(mask, buttons);
  }

  function releaseTouch() {
    for (const player of touchPlayers) {
      if (player.held.size === 0) continue;
      player.held.clear();
      sendTouch(player);
    }
  }

  for (const player of touchPlayers) {
    for (const element of player.group) {
      element.addEventListener("pointerdown", (event) => {
        const button = event.target.closest("button");
        if (!button) return;
        event.preventDefault();  // no focus, no text selection, no emulated mouse
        button.setPointerCapture?.(event.pointerId);
        player.held.set(event.pointerId, button);
        sendTouch(player);
      });
      const lift = (event) => {
        if (player.held.delete(event.pointerId)) sendTouch(player);
      };
      element.addEventListener("pointerup", lift);
      element.addEventListener("pointercancel", lift);
      element.addEventListener("lostpointercapture", lift);
      element.addEventListener("contextmenu", (event) => event.preventDefault());
    }
  }

  // A tap or click on the picture: a title row, the options hint, or the
  // decide button on the screens that wait for it.
  canvas.addEventListener("click", (event) => {
    if (!playing()) return;
    if (performance.now() - startingLiftMs < StartingClickMs) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * Width / box.width);
    const y = Math.floor((event.clientY - box.top) * Height / box.height);
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    Module._pelundario_picture_tapped(page.shell, x, y);
  });

  // ---- The face for tests and benchmarks -----------------------------------

  window.pelundario = {
    page,
    started: new Promise((resolve) => (onStarted = resolve)),
    replay: new Promise((resolve) => (onReplay = resolve)),
    // The trace line of the last frame, as an object.
    state() {
      return JSON.parse(Module.UTF8ToString(Module._pelundario_state_line(page.shell)));
    },
    frameTimes() {
      const at = Module._pelundario_frame_times(page.shell);
      const words = new Uint32Array(Module.HEAPU8.buffer, at, 2);
      const kept = Math.min(words[0], 4096);
      return {
        count: words[0],
        framesRun: words[1],
        ms: Array.from(new Float32Array(Module.HEAPU8.buffer, at + 8, kept)),
      };
    },
    // With ?record=1: the input so far as replay text ("" without).
    recording() {
      if (!recording || !playing() || !Module._pelundario_save_recording(page.shell)) return "";
      return new TextDecoder().decode(Module.FS.readFile(RecordingPath));
    },
  };

  if (recording) {
    const save = document.createElement("button");
    save.type = "button";
    save.textContent = "Download the recording";
    save.addEventListener("click", () => {
      const text = window.pelundario.recording();
      if (text) offerDownload(text, "pelundario.replay", "pelundario.replay").click();
    });
    bar.insertBefore(save, message);
  }

  // ---- Loading and starting the game ---------------------------------------

  const args = [];
  if (replayUrl !== null) {
    if (fast) args.push("--headless");
    args.push("--replay", "/replay.txt");
    for (const [name, path] of Object.entries(outputs)) {
      if (fast && params.get(name) === "1") args.push("--" + name, path);
    }
    if (fast && params.get("frames")) args.push("--frames", params.get("frames"));
  } else if (params.get("demo") === "1") {
    args.push("--demo");
  } else if (recording) {
    args.push("--record", RecordingPath);
  }

  window.Module = {
    page,
    canvas,
    arguments: args,
    preRun: [],
    print: (text) => console.log(text),
    // The game's diagnostics (a bad setting, a replay that does not parse).
    printErr: (text) => {
      console.warn(text);
      page.showMessage(text);
    },
  };

  // The big files, with the bytes so far on the progress bar. Their sizes
  // come with the page, since a compressed response does not tell them.
  const big = ["pelundario.wasm", "pelundario.data"];
  const total = big.reduce((sum, name) => sum + files[name].size, 0);
  const got = Object.fromEntries(big.map((name) => [name, 0]));
  progress.max = total;
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
  function showProgress() {
    const sum = big.reduce((s, name) => s + got[name], 0);
    progress.value = sum;
    loaded.textContent = `loading ${megabytes(sum)} of ${megabytes(total)} MB`;
  }
  showProgress();

  async function download(name) {
    const file = files[name].file;
    let response;
    try {
      response = await fetch(file);
    } catch (e) {
      throw new Error(`cannot reach ${file} (${e.message})`);
    }
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`.trim());
    if (!response.body || !response.body.getReader) {
      const bytes = await response.arrayBuffer();
      got[name] = bytes.byteLength;
      showProgress();
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      parts.push(value);
      got[name] += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(got[name]);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes.buffer;
  }

  async function boot() {
    fit();
    let replayBytes = null;
    if (replayUrl !== null) {
      try {
        const response = await fetch(replayUrl);
        if (!response.ok) throw new Error(response.status + " " + response.statusText);
        replayBytes = new Uint8Array(await response.arrayBuffer());
      } catch (e) {
        page.showMessage("cannot fetch the replay " + replayUrl + ": " + e.message);
        onReplay({frames: 0, error: "cannot fetch the replay", files: {}});
        return;
      }
      Module.preRun.push(() => Module.FS.writeFile("/replay.txt", replayBytes));
    }
    let wasm, data;
    try {
      [wasm, data] = await Promise.all(big.map(download));
    } catch (e) {
      showFailure("Pelundario could not load: " + e.message +
                  ". Check the connection and reload the page.");
      return;
    }
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = () => data;
    Module.onAbort = (what) => showFailure("Pelundario stopped: " + what);
    loaded.textContent = "starting";
    try {
      await loadScript(files["pelundario.js"].file);
    } catch (e) {
      showFailure("Pelundario could not load: " + e.message + ". Reload the page to try again.");
    }
  }
  boot();

  // Offline play after the first visit, where the browser allows workers
  // (https or localhost); a fast replay is a tool's run and keeps nothing.
  if ("serviceWorker" in navigator && !fast) {
    navigator.serviceWorker.register("sw.js").catch((e) =>
        console.warn("pelundario: no offline copy (" + e.message + ")"));
  }
})();
