// Plays the game's sound blocks back to back: 1500 stereo frames of 16-bit
// samples each, mixed on the page's main thread in lock-step with the
// game's frames. At most two blocks wait behind the one playing: when the
// main thread gets ahead (a late frame made up for), the oldest waiting
// block is dropped, so the sound stays close to the picture. After a gap
// (none arrived in time) it waits for two blocks before it plays again, so
// one late block does not make a stutter of many small gaps.
//
// One player, two homes: an AudioWorklet's processor where the page is a
// secure context (https, localhost), and the page's own ScriptProcessor
// node elsewhere (plain http from another host), which plays the same
// blocks the same way on the main thread.
"use strict";

const BlockFrames = 1500;  // stereo frames per block
const MaxWaiting = 2;      // blocks behind the one playing
const StatsEvery = 30;     // blocks between reports to the page

class PelundarioBlockPlayer {
  // send(message): how reports reach the page ({stats} and {tapped}).
  constructor(send) {
    this.send = send;
    this.waiting = [];    // {index, samples: Int16Array}, oldest first
    this.playing = null;  // the block being played
    this.position = 0;    // frames of it played
    this.primed = false;  // false: wait for MaxWaiting blocks first
    this.stats = {received: 0, played: 0, dropped: 0, gaps: 0, lastIndex: -1};
    this.tapWanted = 0;   // blocks still to record for the page
    this.tapped = [];     // {index, samples} as they left the player
  }

  // A message from the page: a block ({index, samples}) or a tap request.
  receive(message) {
    if (message.samples) {
      this.stats.received++;
      this.waiting.push(message);
      if (this.waiting.length > MaxWaiting) {
        this.waiting.shift();
        this.stats.dropped++;
      }
    } else if (message.tap) {
      this.tapWanted = message.tap;
      this.tapped = [];
    }
  }

  nextBlock() {
    if (!this.primed && this.waiting.length < MaxWaiting) return false;
    this.playing = this.waiting.shift() || null;
    this.position = 0;
    if (!this.playing) {
      this.primed = false;
      this.stats.gaps++;
      return false;
    }
    this.primed = true;
    if (this.tapWanted > 0) {
      this.playing.out = new Int16Array(BlockFrames * 2);
    }
    return true;
  }

  finishBlock() {
    this.stats.played++;
    this.stats.lastIndex = this.playing.index;
    if (this.playing.out && this.tapWanted > 0) {
      this.tapped.push({index: this.playing.index, samples: this.playing.out});
      if (--this.tapWanted === 0) this.send({tapped: this.tapped});
    }
    if (this.stats.played % StatsEvery === 0) this.send({stats: this.stats});
    this.playing = null;
  }

  // Fills one buffer of the graph, silence where no block is there.
  fill(left, right) {
    for (let i = 0; i < left.length; ++i) {
      if (!this.playing && !this.nextBlock()) {
        left[i] = right[i] = 0;
        continue;
      }
      const block = this.playing;
      const at = 2 * this.position;
      left[i] = block.samples[at] / 32768;
      right[i] = block.samples[at + 1] / 32768;
      if (block.out) {
        // What the player handed on, read back: exact, since every 16-bit
        // sample over 32768 is a float.
        block.out[at] = Math.round(left[i] * 32768);
        block.out[at + 1] = Math.round(right[i] * 32768);
      }
      if (++this.position === BlockFrames) this.finishBlock();
    }
  }
}

if (typeof AudioWorkletProcessor !== "undefined") {
  class PelundarioBlocks extends AudioWorkletProcessor {
    constructor() {
      super();
      this.player = new PelundarioBlockPlayer((message) => this.port.postMessage(message));
      this.port.onmessage = (event) => this.player.receive(event.data);
    }

    process(inputs, outputs) {
      this.player.fill(outputs[0][0], outputs[0][1] || outputs[0][0]);
      return true;
    }
  }
  registerProcessor("pelundario-blocks", PelundarioBlocks);
} else {
  globalThis.PelundarioBlockPlayer = PelundarioBlockPlayer;
}
