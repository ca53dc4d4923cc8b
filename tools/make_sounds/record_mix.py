#!/usr/bin/env python3
"""Records the mix of the first level played in a real window and measures it.

    tools/make_sounds/record_mix.py [--binary PATH] [--frames N] [--readme README.md]

Runs the game under Xvfb (a 390x844 window, the bot playing, paced in real time) with
OpenAL Soft's wave backend writing the mix to a float WAV file, then reads the file:
the peak of the whole mix, the music alone on the start panel, and for every break the
peak of the break against the loudest moment of the level before it (gate notes over the
music and the pour). The break is the only sound of the game in stereo, so it is found as
the place where the two channels differ. With --readme, the table between the mix-table
markers is rewritten. Exits 1 when a target is missed.
"""
import argparse
import array
import math
import os
import pathlib
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PEAK_RANGE = (-3.0, -0.5)  # dBFS, the whole mix
BREAK_OVER_LEVEL = 6.0     # dB, the break's peak over the loudest moment before it
BREAK_SECONDS = 1.25       # the break sound's length
START, END = "<!-- mix-table:start -->", "<!-- mix-table:end -->"


def db(level):
    return 20.0 * math.log10(level) if level > 0 else float("-inf")


def read_float_wav(path):
    data = pathlib.Path(path).read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"record_mix: {path} is no WAV recording")
    pos, rate, channels, samples = 12, 0, 0, None
    while pos + 8 <= len(data):
        tag, length = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"fmt ":
            code, channels, rate = struct.unpack_from("<HHI", body)
            bits = struct.unpack_from("<H", body, 14)[0]
            if code == 0xFFFE:
                code = struct.unpack_from("<H", body, 24)[0]
            if code != 3 or bits != 32 or channels != 2:
                raise SystemExit("record_mix: expected a float32 stereo recording")
        elif tag == b"data":
            samples = array.array("f")
            samples.frombytes(body[:len(body) // 8 * 8])
        pos += 8 + length + (length & 1)
    if samples is None or not rate:
        raise SystemExit(f"record_mix: {path} holds no samples")
    return rate, samples[0::2], samples[1::2]


def peak(left, right, start, stop):
    start, stop = max(0, start), min(len(left), stop)
    if start >= stop:
        return 0.0
    return max(max(map(abs, left[start:stop])), max(map(abs, right[start:stop])))


def breaks(rate, left, right):
    """Start samples of each stretch where the channels differ (the break's stereo)."""
    starts, last = [], None
    for i in range(len(left)):
        if abs(left[i] - right[i]) > 1e-4:
            if last is None or i - last > rate // 2:
                starts.append(i)
            last = i
    return starts


def record(binary, frames, workdir):
    wav = workdir / "mix.wav"
    conf = workdir / "alsoft.conf"
    # No limiter: the file shows what the mix would clip, not a level squeezed under it.
    conf.write_text("[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\n"
                    "frequency = 44100\nhrtf = false\noutput-limiter = false\n"
                    f"[wave]\nfile = {wav}\n")
    env = dict(os.environ, ALSOFT_CONF=str(conf))
    env.pop("ALSOFT_DRIVERS", None)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", str(binary),
               "--data-dir", str(workdir / "data"), "--autoplay", "--quit-after-wins", "2",
               "--frames", str(frames), "--window", "390x844"]
    run = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                         text=True, timeout=600)
    if run.returncode != 0:
        raise SystemExit(f"record_mix: the game failed ({run.returncode}): "
                         f"{run.stderr.strip()[-300:]}")
    return wav


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default = ROOT / "build/release/app/droplets"
    if not default.exists():
        default = ROOT / "build/debug/app/droplets"
    parser.add_argument("--binary", type=pathlib.Path, default=default)
    parser.add_argument("--frames", type=int, default=60 * 45,
                        help="frames to run: past the first level's break")
    parser.add_argument("--readme", type=pathlib.Path, help="rewrite its mix table")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="droplets-mix-") as tmp:
        rate, left, right = read_float_wav(record(args.binary, args.frames, pathlib.Path(tmp)))

    first_sound = next((i for i, s in enumerate(left) if abs(s) > 1e-4), None)
    starts = breaks(rate, left, right)
    if first_sound is None or not starts:
        raise SystemExit("record_mix: no break was recorded (raise --frames?)")
    # The first level: from the first sound to the end of its first break.
    level_end = starts[0] + int(BREAK_SECONDS * rate)
    if level_end > len(left):
        raise SystemExit("record_mix: the recording ends inside the break (raise --frames)")
    mix_peak = db(peak(left, right, 0, level_end))
    music = left[first_sound:first_sound + rate]  # the start panel: the music alone
    music_rms = db(math.sqrt(sum(s * s for s in music) / len(music)))
    brk = db(peak(left, right, starts[0] - rate // 50, level_end))
    before = db(peak(left, right, 0, starts[0] - rate // 50))

    ok_peak = PEAK_RANGE[0] <= mix_peak <= PEAK_RANGE[1]
    ok_break = brk - before >= BREAK_OVER_LEVEL
    verdict = lambda ok: "met" if ok else "missed"
    rows = [
        ("peak of the mix, level 1 through its break", f"{mix_peak:.1f} dBFS",
         f"{PEAK_RANGE[0]:g} to {PEAK_RANGE[1]:g} dBFS", verdict(ok_peak)),
        ("break's peak", f"{brk:.1f} dBFS", "", ""),
        ("loudest moment before the break (gate notes, music, pour)", f"{before:.1f} dBFS", "",
         ""),
        ("break over the loudest moment before it", f"{brk - before:+.1f} dB",
         f">= {BREAK_OVER_LEVEL:+g} dB", verdict(ok_break)),
        ("music alone on the start panel, RMS over 1 s", f"{music_rms:.1f} dBFS", "", ""),
    ]
    table = ["| measure | value | target | |", "|---|---|---|---|"]
    table += [f"| {a} | {b} | {c} | {d} |" for a, b, c, d in rows]
    text = "\n".join(table)
    print(f"recorded {len(left) / rate:.1f} s at {rate} Hz, {len(starts)} break(s) heard")
    print(text)
    if args.readme:
        readme = args.readme.read_text()
        if START not in readme or END not in readme:
            raise SystemExit(f"record_mix: {args.readme} has no mix-table markers")
        head, rest = readme.split(START, 1)
        tail = rest.split(END, 1)[1]
        note = (f"\n<!-- written by tools/make_sounds/record_mix.py from {args.binary.parent.parent.name}"
                f" build: OpenAL Soft's wave backend, float32 stereo, limiter off -->\n")
        args.readme.write_text(head + START + note + text + "\n" + END + tail)
    return 0 if ok_peak and ok_break else 1


if __name__ == "__main__":
    sys.exit(main())
