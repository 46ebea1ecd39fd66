// The page around Pelundario: starts the game (pelundario.js) with the
// command line the address asks for, fits the canvas to the window in whole
// steps of device pixels, starts Web Audio on the player's first gesture,
// handles fullscreen, tells the game when the page is left, hidden or
// closed, and hands out what a fast replay wrote.
//
//   index.html                        the game
//   index.html?demo=1                 the game, showing its demo games at once
//   index.html?replay=URL             a replay played in real time, then the keys
//   index.html?replay=URL&trace=1     the replay as fast as possible, writing
//                                     the trace `pelundario --headless` writes
//                                     (also screenshot=1, wav=1, frames=N)
//
// window.pelundario is the page's face for its tests and benchmark.
"use strict";

(function () {
  const Width = 640, Height = 360;  // game pixels
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const overlay = document.getElementById("overlay");
  const message = document.getElementById("message");
  const bar = document.getElementById("bar");
  const fullscreenButton = document.getElementById("fullscreen");

  const replayUrl = params.get("replay");
  const outputs = {trace: "/trace.jsonl", screenshot: "/screenshot.bmp", wav: "/sound.wav"};
  const fast = replayUrl !== null && Object.keys(outputs).some((k) => params.get(k) === "1");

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
      message.textContent = text;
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
      onStarted(mode);
    },
    replayFinished(frames, error) {
      const files = {};
      for (const [name, path] of Object.entries(outputs)) {
        if (params.get(name) !== "1" || error) continue;
        try {
          files[name] = Module.FS.readFile(path);
        } catch (e) {
          continue;  // not written: the error says why
        }
        offerDownload(files[name], path.substring(1));
      }
      this.showMessage(error ? "replay: " + error : "replay done: " + frames + " frames");
      onReplay({frames, error, files});
    },
  };

  function offerDownload(bytes, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes]));
    link.download = name;
    link.textContent = "Download " + name;
    bar.appendChild(link);
  }

  // ---- The canvas in whole steps of device pixels --------------------------

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === stage;
    const roomWidth = full ? window.innerWidth : window.innerWidth - 32;
    const roomHeight = full ? window.innerHeight : window.innerHeight - bar.offsetHeight - 40;
    const steps = Math.max(1, Math.floor(Math.min(roomWidth * ratio / Width,
                                                  roomHeight * ratio / Height)));
    canvas.style.width = Width * steps / ratio + "px";
    canvas.style.height = Height * steps / ratio + "px";
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch((e) => page.showMessage("no fullscreen: " + e.message));
    }
  }

  // ---- Sound: blocks from the game to the worklet --------------------------

  function startAudio() {
    if (page.audio || fast || typeof AudioWorkletNode === "undefined") return;
    let context;
    try {
      // Inside the gesture, so the browser lets it run.
      context = new AudioContext({sampleRate: 44100, latencyHint: "interactive"});
    } catch (e) {
      console.warn("pelundario: no Web Audio, the game plays silent: " + e.message);
      return;
    }
    const audio = {
      context,
      node: null,
      stats: null,
      taps: [],
      post(index, samples) {
        if (this.node) this.node.port.postMessage({index, samples}, [samples.buffer]);
      },
      tap(blocks) {
        return new Promise((resolve) => {
          this.taps.push(resolve);
          this.node.port.postMessage({tap: blocks});
        });
      },
    };
    page.audio = audio;
    context.audioWorklet.addModule("audio_worklet.js").then(() => {
      const node = new AudioWorkletNode(context, "pelundario-blocks",
                                        {numberOfInputs: 0, outputChannelCount: [2]});
      node.port.onmessage = (event) => {
        if (event.data.stats) audio.stats = event.data.stats;
        if (event.data.tapped) audio.taps.shift()(event.data.tapped);
      };
      node.connect(context.destination);
      audio.node = node;
    }).catch((e) => console.warn("pelundario: the sound worklet did not start: " + e.message));
  }

  // ---- The first gesture, keys of the page, leaving the page ---------------

  let begun = fast;  // a fast replay needs no gesture: it makes no sound
  function begin() {
    if (begun) return;
    begun = true;
    overlay.classList.add("gone");
    startAudio();
    if (page.fullscreenAtStart) toggleFullscreen();
  }
  if (fast) overlay.classList.add("gone");

  const modifiers = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "OS"]);
  // Capturing, so that it sees a key before the game does.
  window.addEventListener("keydown", (event) => {
    if (event.key === "F11") {
      event.preventDefault();
      if (!begun) page.fullscreenAtStart = false;  // this key decides
      begin();
      toggleFullscreen();
      return;
    }
    if (begun || modifiers.has(event.key) || event.ctrlKey || event.metaKey || event.altKey) return;
    // The key that starts the page is not a key of the game: it would choose
    // a mode before the player has seen the title.
    event.preventDefault();
    event.stopImmediatePropagation();
    begin();
  }, true);
  overlay.addEventListener("click", begin);
  document.addEventListener("pointerdown", begin);
  fullscreenButton.addEventListener("click", toggleFullscreen);
  window.addEventListener("resize", fit);

  function playing() {
    return page.mode === "play" && page.shell !== 0;
  }
  document.addEventListener("fullscreenchange", () => {
    fit();
    if (playing()) {
      Module._pelundario_fullscreen_changed(page.shell, document.fullscreenElement ? 1 : 0);
    }
  });
  // Leaving the page pauses a game and, with mute in the background, silences it.
  window.addEventListener("blur", () => {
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
  };

  // ---- Starting the game -------------------------------------------------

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

  async function boot() {
    fit();
    if (replayUrl !== null) {
      let bytes;
      try {
        const response = await fetch(replayUrl);
        if (!response.ok) throw new Error(response.status + " " + response.statusText);
        bytes = new Uint8Array(await response.arrayBuffer());
      } catch (e) {
        page.showMessage("cannot fetch the replay " + replayUrl + ": " + e.message);
        onReplay({frames: 0, error: "cannot fetch the replay", files: {}});
        return;
      }
      Module.preRun.push(() => Module.FS.writeFile("/replay.txt", bytes));
    }
    const script = document.createElement("script");
    script.src = "pelundario.js";
    document.body.appendChild(script);
  }
  boot();
})();
