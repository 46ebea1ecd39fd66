#!/usr/bin/env python3
"""The mix of recorded games by EBU R 128: music, effects, peak, and how far each effect rises.

Usage: scripts/mix_levels.py [BUILD_DIR] [--replay FILE ...] [--versus] [--check]
  (default: build, every tests/replays/*.replay, the versus match among them)

Every recorded game is played headless three times from a scratch copy of
BUILD_DIR/game: as it is, with music_volume = 0 (the effects alone) and with
effects_volume = 0 (the music alone). The volumes scale channels before the
mixer adds them, so the last two add up to the first exactly; the three
runs must give the same trace, which also shows that no game logic hangs on
the sound. ffmpeg's ebur128 filter (the EBU R 128 meter) measures each WAV
over the span of the game, from the song's first block to the end screen (for
a versus match: from its first count-in to the end of its last round):

  whole, music, effects  integrated loudness (LUFS)
  peak                   the highest sample of the whole mix (dBFS)
  rise                   per effect (move, turn, landing, eat), the median over
                         its sounds of: the loudest momentary loudness (400 ms
                         windows, one every 100 ms) of the windows that hold the
                         sound's first block, over the median of the windows
                         that lie in the second before it. "music" beside it
                         is the same figure on the music alone at the same
                         moments: what the music itself moves there.
  over the song          per effect, the median of: the same loudest window
                         over the median window of the music alone in the
                         second before: how far the sound stands out of the
                         song, whatever other sounds came just before it.

Sounds within a second of the song's start are left out.

--versus also plays the versus song (data/bgm/versus.mml, rendered with
pelundario-mml) under the effects of the first one-player game given, started
where that game's song starts, and measures it the same way: the versus song
against the effects of a long game of one player.

--check exits 1 when a game (or the versus mix) is outside these bounds:
the music at -31 to -29 LUFS, the median rise of moves and turns at least
+3 dB and of landings at least +2 dB, and the peak under -1 dBFS. A versus
match (and the versus song's mix) also needs every effect, the eat too, at
least +3 dB over the song. Its rise over the second before cannot show that
for landings: with two boards the second before a landing mostly holds the
other sounds of both players, and landings rise about +3.7 dB over them
with no music at all.

Needs Python 3 and ffmpeg.
"""
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

SAMPLE_RATE = 44100
BLOCK = 1500  # frames per mixer block; a request takes effect from the next one
STEP = 4410  # 100 ms: one momentary loudness value per step
WINDOW_STEPS = 4  # the momentary window is 400 ms

MUSIC_LUFS = (-31.0, -29.0)
PEAK_LIMIT_DBFS = -1.0
MIN_RISE = {"move": 3.0, "turn": 3.0, "landing": 2.0}
VERSUS_MIN_OVER_SONG = {"move": 3.0, "turn": 3.0, "landing": 3.0, "eat": 3.0}

EFFECTS = [  # (label, trace fx ids)
    ("move", (0,)),
    ("turn", (3, 4, 9)),
    ("landing", (2,)),
    ("eat", (5, 6)),
]

PLAYING_STATES = (2, 3, 4, 10)  # GameStart, BoardReset, Playing, Paused
VERSUS_COUNT_IN, VERSUS_MATCH_OVER = 12, 15  # a versus match: count-in .. match over


def due_ms(frame):
    """Virtual time of frame k on the 16/17/17 ms schedule (16, 32, 49, 66, ...)."""
    rest = (frame - 1) % 3
    return 16 + 50 * ((frame - 1) // 3) + (0, 16, 33)[rest]


def onset_sample(frame):
    """First sample of the block that carries a request made in this frame."""
    due = (due_ms(frame) * SAMPLE_RATE + 999) // 1000
    return -(-due // BLOCK) * BLOCK


def run_game(game_dir, replay, work, name, settings):
    trace, wav = os.path.join(work, name + ".jsonl"), os.path.join(work, name + ".wav")
    # Every run in a game folder of its own: a fresh ranking and names, the same data.
    folder = os.path.join(work, name)
    os.mkdir(folder)
    for data in ("img", "bgm"):
        os.symlink(os.path.join(work, data), os.path.join(folder, data))
    command = [os.path.join(game_dir, "pelundario"), "--headless", "--replay", replay,
               "--trace", trace, "--wav", wav]
    if settings is not None:
        path = os.path.join(work, name + ".ini")
        with open(path, "w", encoding="ascii") as f:
            f.write(settings)
        command += ["--settings", path]
    subprocess.run(command, cwd=folder, check=True)
    with open(trace, encoding="ascii") as t:
        return t.read().splitlines(), wav


def is_versus(replay):
    with open(replay, encoding="ascii", errors="replace") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                return line.strip() == "versus"
    return False


def ebur128(wav, start, end):
    """Integrated loudness, sample peak and the momentary loudness per 100 ms
    step of the samples [start, end) of a WAV (step k covers the 400 ms that
    end at start + (k + 1) * 100 ms)."""
    chain = (f"atrim=start_sample={start}:end_sample={end},asetpts=PTS-STARTPTS,"
             f"asetnsamples=n={STEP}:p=0,ebur128=metadata=1:peak=sample,"
             "ametadata=mode=print:key=lavfi.r128.M:file=-")
    result = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", wav, "-af", chain,
                             "-f", "null", "-"], capture_output=True, text=True, check=True)
    momentary = [float(v) for v in re.findall(r"lavfi\.r128\.M=(\S+)", result.stdout)]
    summary = result.stderr[result.stderr.rfind("Summary:"):]
    integrated = float(re.search(r"I:\s+(\S+) LUFS", summary).group(1))
    peak = re.search(r"Peak:\s+(\S+) dBFS", summary).group(1)
    return integrated, float(peak) if peak != "-inf" else float("-inf"), momentary


def rise(momentary, onset, before_momentary=None):
    """The loudest window holding the onset over the median window of the
    second before it (of before_momentary when given: the music alone);
    None when the windows do not reach that far."""
    k = onset // STEP  # the first step whose window ends after the onset
    before_momentary = momentary if before_momentary is None else before_momentary
    before = [before_momentary[j] for j in range(k - 10 + WINDOW_STEPS, k)]
    after = momentary[k:k + WINDOW_STEPS]
    if k - 10 + WINDOW_STEPS < 0 or len(after) < WINDOW_STEPS:
        return None
    return max(after) - statistics.median(before)


def play_span(trace):
    """First sample of the game's song and the first of the end screen. A
    one-player game's song starts in the frame after the one that chose it
    (GameStart), a versus match's in the frame that enters its count-in; a
    match ends with its last round."""
    start = end = None
    versus = False
    for line in trace:
        record = json.loads(line)
        state, frame = record["state"], record["frame"]
        if start is None and state == 2:
            start = onset_sample(frame + 1)
        elif start is None and state == VERSUS_COUNT_IN:
            start, versus = onset_sample(frame), True
        elif start is not None and end is None:
            if versus and state == VERSUS_MATCH_OVER or not versus and state not in PLAYING_STATES:
                end = onset_sample(frame)
    if start is None:
        sys.exit("the replay plays no game")
    return start, end if end is not None else onset_sample(len(trace))


def effect_onsets(trace, start):
    events = {label: [] for label, _ in EFFECTS}
    for line in trace:
        record = json.loads(line)
        for fx_id in record["fx"]:
            for label, ids in EFFECTS:
                onset = onset_sample(record["frame"])
                if fx_id in ids and onset - start >= SAMPLE_RATE:
                    events[label].append(onset - start)
    return events


def measure(wavs, trace):
    """Figures of one game from its three WAVs (whole, music, effects)."""
    start, end = play_span(trace)
    whole, peak, mix_m = ebur128(wavs["whole"], start, end)
    music, _, music_m = ebur128(wavs["music"], start, end)
    effects, _, _ = ebur128(wavs["effects"], start, end)
    rises = {}
    for label, onsets in effect_onsets(trace, start).items():
        found = [(rise(mix_m, o), rise(music_m, o), rise(mix_m, o, music_m)) for o in onsets]
        found = [f for f in found if f[0] is not None]
        rises[label] = (len(found),) + tuple(
            statistics.median(f[n] for f in found) if found else None for n in range(3))
    return {"whole": whole, "music": music, "effects": effects, "peak": peak, "rises": rises}


def verdicts(figures, versus=False):
    faults = []
    if not MUSIC_LUFS[0] <= figures["music"] <= MUSIC_LUFS[1]:
        faults.append(f"music {figures['music']:.1f} LUFS outside {MUSIC_LUFS[0]} to {MUSIC_LUFS[1]}")
    if figures["peak"] >= PEAK_LIMIT_DBFS:
        faults.append(f"peak {figures['peak']:.1f} dBFS not under {PEAK_LIMIT_DBFS}")
    for label, least in MIN_RISE.items():
        count, median, _, _ = figures["rises"][label]
        if count == 0 or median < least:
            faults.append(f"{label} rises {median if count else '-'} dB, less than {least:+.0f}")
    for label, least in VERSUS_MIN_OVER_SONG.items() if versus else ():
        count, _, _, over = figures["rises"][label]
        if count == 0 or over < least:
            faults.append(f"{label} stands {over if count else '-'} dB over the song, "
                          f"less than {least:+.0f}")
    return faults


def fmt(value, width=6):
    return f"{value:+{width}.1f}" if value is not None else f"{'-':>{width}}"


def report(name, figures):
    print(f"{name}: whole {figures['whole']:.1f} LUFS, music {figures['music']:.1f} LUFS, "
          f"effects {figures['effects']:.1f} LUFS, peak {figures['peak']:.1f} dBFS")
    for label, (count, median, music, over) in figures["rises"].items():
        print(f"  {label:8} {count:5d} sounds, median rise {fmt(median)} dB (music alone {fmt(music)}),"
              f" over the song {fmt(over)} dB")


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-loglevel", "error", "-y", *args],
                   check=True)


def versus_mix(song_wav, effects_wav, start, work):
    """The versus song from sample `start` on alone, and under the effects,
    added sample by sample."""
    music, whole = os.path.join(work, "versus-music.wav"), os.path.join(work, "versus-whole.wav")
    delay = f"adelay=delays={start}S:all=1"
    ffmpeg("-i", song_wav, "-af", delay, "-c:a", "pcm_s16le", music)
    ffmpeg("-i", music, "-i", effects_wav, "-filter_complex",
           "amix=inputs=2:normalize=0:duration=shortest", "-c:a", "pcm_s16le", whole)
    return {"whole": whole, "music": music, "effects": effects_wav}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    build, replays, versus, check = "build", [], False, False
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--replay" and args:
            replays.append(os.path.abspath(args.pop(0)))
        elif arg == "--versus":
            versus = True
        elif arg == "--check":
            check = True
        elif arg.startswith("-"):
            sys.exit(__doc__)
        else:
            build = arg
    replays = replays or sorted(glob.glob(os.path.join(here, "..", "tests", "replays", "*.replay")))
    game_dir = os.path.abspath(os.path.join(build, "game"))
    tool = os.path.abspath(os.path.join(build, "tools", "pelundario-mml"))
    if not os.access(os.path.join(game_dir, "pelundario"), os.X_OK):
        sys.exit(f"no game at {game_dir}/pelundario; build first")
    if shutil.which("ffmpeg") is None:
        sys.exit("needs ffmpeg (Debian package ffmpeg)")
    faults = []
    first_solo = next((n for n, r in enumerate(replays) if not is_versus(r)), -1)
    with tempfile.TemporaryDirectory() as work:
        for folder in ("img", "bgm"):
            shutil.copytree(os.path.join(game_dir, folder), os.path.join(work, folder))
        for n, replay in enumerate(replays):
            name = os.path.splitext(os.path.basename(replay))[0]
            wavs, traces = {}, {}
            for run, settings in (("whole", None), ("music", "effects_volume = 0\n"),
                                  ("effects", "music_volume = 0\n")):
                traces[run], wavs[run] = run_game(game_dir, replay, work, f"{name}-{run}", settings)
            if not traces["whole"] == traces["music"] == traces["effects"]:
                sys.exit(f"{name}: the trace changes with the volumes")
            figures = measure(wavs, traces["whole"])
            report(name, figures)
            faults += [f"{name}: {f}" for f in verdicts(figures, is_versus(replay))]
            if versus and n == first_solo:
                start, end = play_span(traces["whole"])
                song = os.path.join(work, "versus-song.wav")
                subprocess.run([tool, "render", os.path.join(here, "..", "data", "bgm", "versus.mml"),
                                "-o", song, "--seconds", str((end - start) / SAMPLE_RATE + 1)],
                               check=True, stdout=subprocess.DEVNULL)
                vs = versus_mix(song, wavs["effects"], start, work)
                figures = measure(vs, traces["whole"])
                report(f"versus song over {name}'s effects", figures)
                faults += [f"versus: {f}" for f in verdicts(figures, True)]
            for wav in wavs.values():
                os.remove(wav)
    if check and faults:
        print("\n".join(faults), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
