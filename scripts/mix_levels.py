#!/usr/bin/env python3
"""How far the sound effects cut through each game song, and the mix's peaks.

Usage: scripts/mix_levels.py [BUILD_DIR] [--replay FILE] [--song NAME ...]
  (default: build, tests/replays/endless.replay, the songs main twomin scoreatk)

Every song is measured under the same recorded game (the long Endless game
by default), played headless with that song as its music: the song file is
copied over bgm/main.mml in a scratch copy of BUILD_DIR/game. A second run
with empty game songs gives the effects alone; the difference of the two
mixes is the music alone (the mixer adds channels, so the parts subtract
exactly while nothing wraps around). The title song plays in both runs: it
leaves its phases and filter states in the effect channels, and the effects
of the two runs must start from the same ones to cancel. The two runs must give the same trace,
which also shows that no game logic hangs on the song.

For every move, turn, landing and eat sound the trace reports, the level
(RMS of both sides, dB full scale) of the 150 ms from the block in which the
effect starts is compared with the median level of the 150 ms windows in the
second before it (one window per 100 samples). The table shows per effect
the number of sounds, the median rise, the rise that nine sounds in ten
reach at least (p10) and the share of sounds that rise by 3 dB or more; the
"music alone" line is the same measure on the music without the effects at
the same moments, the figure a sound must beat to be heard as one. The
last two columns take only the sounds with no other effect in the second
before them, so the music alone sets their baseline.
Events within a second of the song's start are skipped. "peak" is the
highest absolute sample of the whole rendered game, song and effects.
Needs Python 3 and nothing else.
"""
import array
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import warnings
import wave

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        import audioop  # C speed where it still exists (Python 3.12 and older)
    except ImportError:
        audioop = None

SAMPLE_RATE = 44100
BLOCK = 1500  # frames per mixer block; a request takes effect from the next one
UNIT = 100  # frames per energy bin
WINDOW = 66  # bins: 150 ms
SECOND = 441  # bins: 1 s
PEAK_LIMIT = 28000

EFFECTS = [  # (label, trace fx ids)
    ("move", (0,)),
    ("turn", (3, 4, 9)),
    ("landing", (2,)),
    ("eat", (5, 6)),
]


def due_ms(frame):
    """Virtual time of frame k on the 16/17/17 ms schedule (16, 32, 49, 66, ...)."""
    rest = (frame - 1) % 3
    return 16 + 50 * ((frame - 1) // 3) + (0, 16, 33)[rest]


def onset_frame(frame):
    """First sample of the block that carries a request made in this frame."""
    due = (due_ms(frame) * SAMPLE_RATE + 999) // 1000
    return -(-due // BLOCK) * BLOCK


def run_game(game_dir, replay, work, name):
    trace, wav = os.path.join(work, name + ".jsonl"), os.path.join(work, name + ".wav")
    if os.path.exists(os.path.join(work, "ranking.dat")):
        os.remove(os.path.join(work, "ranking.dat"))  # every run starts from a fresh table
    subprocess.run([os.path.join(game_dir, "pelundario"), "--headless", "--replay", replay,
                    "--trace", trace, "--wav", wav], cwd=work, check=True)
    with open(trace, encoding="ascii") as t:
        lines = t.read().splitlines()
    with wave.open(wav, "rb") as w:
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    os.remove(wav)
    return lines, samples


def difference(a, b):
    if audioop is not None:
        return array.array("h", audioop.add(a.tobytes(), audioop.mul(b.tobytes(), 2, -1), 2))
    return array.array("i", map(int.__sub__, a, b))


def bin_energy(samples):
    """Prefix sums of the energy (both sides) per UNIT frames."""
    prefix = array.array("d", [0.0])
    total = 0.0
    step = 2 * UNIT
    raw = samples.tobytes() if audioop is not None else None
    width = samples.itemsize
    for i in range(0, len(samples) - step + 1, step):
        if raw is not None:
            total += float(audioop.rms(raw[i * width:(i + step) * width], width)) ** 2 * step
        else:
            part = samples[i:i + step]
            total += sum(map(int.__mul__, part, part))
        prefix.append(total)
    return prefix


def level(prefix, a, b):
    energy = (prefix[b] - prefix[a]) / (2 * UNIT * (b - a))
    return 10 * math.log10(max(energy, 1e-3) / 32768.0**2)


def rise(prefix, onset_bin):
    after = level(prefix, onset_bin, onset_bin + WINDOW)
    before = [level(prefix, b, b + WINDOW) for b in range(onset_bin - SECOND, onset_bin - WINDOW + 1)]
    return after - statistics.median(before)


def summary(rises):
    if not rises:
        return f"{0:5d} {'-':>7} {'-':>7} {'-':>6}"
    ordered = sorted(rises)
    p10 = ordered[len(ordered) // 10]
    share = sum(r >= 3.0 for r in rises) / len(rises)
    return f"{len(rises):5d} {statistics.median(rises):+7.1f} {p10:+7.1f} {100 * share:5.0f}%"


def summary_alone(rises):
    if not rises:
        return f"{0:5d} {'-':>7}"
    return f"{len(rises):5d} {statistics.median(rises):+7.1f}"


def measure(game_dir, replay, song, source_bgm, work):
    bgm = os.path.join(work, "bgm")
    for name in ("main", "twomin", "scoreatk", "title"):
        shutil.copyfile(os.path.join(source_bgm, name + ".mml"), os.path.join(bgm, name + ".mml"))
    shutil.copyfile(os.path.join(source_bgm, song + ".mml"), os.path.join(bgm, "main.mml"))
    trace, mix = run_game(game_dir, replay, work, "mix")
    for name in ("main", "twomin", "scoreatk"):
        open(os.path.join(bgm, name + ".mml"), "wb").close()
    trace_fx, fx = run_game(game_dir, replay, work, "fx")
    if trace != trace_fx:
        sys.exit(f"{song}: the trace changes with the song")
    music = difference(mix, fx)
    peak = max(max(mix), -min(mix))

    events = {label: [] for label, _ in EFFECTS}
    song_start = None
    for line in trace:
        record = json.loads(line)
        frame = record["frame"]
        if record["state"] == 2:  # GameStart: the song starts from the next block
            song_start = onset_frame(frame)
        for fx_id in record["fx"]:
            for label, ids in EFFECTS:
                if fx_id in ids:
                    events[label].append(onset_frame(frame))
    mix_energy, music_energy = bin_energy(mix), bin_energy(music)
    last_bin = len(mix_energy) - 1 - WINDOW
    every_onset = sorted(o for onsets in events.values() for o in onsets)
    rows, lone, music_only = {}, {}, []
    for label, onsets in events.items():
        rows[label], lone[label] = [], []
        for onset in onsets:
            if song_start is None or onset - song_start < SAMPLE_RATE:
                continue
            onset_bin = onset // UNIT
            if onset_bin - SECOND < 0 or onset_bin > last_bin:
                continue
            r = rise(mix_energy, onset_bin)
            rows[label].append(r)
            if not any(onset - SAMPLE_RATE <= o < onset for o in every_onset):
                lone[label].append(r)
            music_only.append(rise(music_energy, onset_bin))
    return rows, lone, music_only, peak


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    build, replay, songs = "build", os.path.join(here, "..", "tests", "replays", "endless.replay"), []
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--replay" and args:
            replay = args.pop(0)
        elif arg == "--song" and args:
            songs.append(args.pop(0))
        elif arg.startswith("-"):
            sys.exit(__doc__)
        else:
            build = arg
    songs = songs or ["main", "twomin", "scoreatk"]
    game_dir = os.path.abspath(os.path.join(build, "game"))
    source_bgm = os.path.join(here, "..", "data", "bgm")
    if not os.access(os.path.join(game_dir, "pelundario"), os.X_OK):
        sys.exit(f"no game at {game_dir}/pelundario; build first")
    replay = os.path.abspath(replay)
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(os.path.join(game_dir, "img"), os.path.join(work, "img"))
        os.mkdir(os.path.join(work, "bgm"))
        print(f"replay {os.path.basename(replay)}; rise in dB of the 150 ms after a sound "
              "over the median of the second before")
        print(f"{'song':9} {'effect':12} {'count':>5} {'median':>7} {'p10':>7} {'>=3dB':>6}"
              f" {'alone':>5} {'median':>7}")
        for song in songs:
            rows, lone, music_only, peak = measure(game_dir, replay, song, source_bgm, work)
            for label, rises in rows.items():
                print(f"{song:9} {label:12} {summary(rises)} {summary_alone(lone[label])}")
            print(f"{song:9} {'music alone':12} {summary(music_only)}")
            verdict = "ok" if peak < PEAK_LIMIT else f"OVER {PEAK_LIMIT}"
            print(f"{song:9} {'peak':12} {peak:5d} ({verdict})")


if __name__ == "__main__":
    main(sys.argv[1:])
