#!/usr/bin/python3
"""Loudness report for the game's sound files.

For each file: length, channels, sample peak, RMS, clipped samples, the integrated loudness
(K-weighted and gated, in LUFS, after ITU-R BS.1770) and the loudest 400 ms window (momentary
maximum, which is what a listener compares between short effects). Files are decoded with sox.

Usage: loudness.py FILE...                      the report, one line a file
       loudness.py --loop FILE...               the report plus the step across the loop point
       loudness.py --gain TARGET CEILING FILE   prints the gain in dB that brings FILE to TARGET
                                                LUFS without its peak passing CEILING dBFS
"""
import subprocess
import sys

import numpy as np

MEASURE_RATE = 48000  # the K-weighting coefficients below are the published ones for 48 kHz


def decode(path, rate=None):
    """Samples of a file as a (frames, channels) float array, and its sample rate."""
    info = subprocess.run(["soxi", "-r", path], capture_output=True, text=True, check=True)
    native = int(info.stdout.strip())
    channels = int(subprocess.run(["soxi", "-c", path], capture_output=True, text=True,
                                  check=True).stdout.strip())
    cmd = ["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-"]
    if rate:
        cmd += ["rate", "-v", str(rate)]
    raw = subprocess.run(cmd, capture_output=True, check=True).stdout
    data = np.frombuffer(raw, dtype="<f4").reshape(-1, channels).astype(np.float64)
    return data, (rate or native)


def biquad(x, b, a):
    """Direct-form I biquad over each channel (a[0] == 1); plain floats keep the loop quick."""
    y = np.empty_like(x)
    b0, b1, b2 = b
    _, a1, a2 = a
    for c in range(x.shape[1]):
        out = []
        x1 = x2 = y1 = y2 = 0.0
        for xn in x[:, c].tolist():
            yn = b0 * xn + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            out.append(yn)
            x2, x1, y2, y1 = x1, xn, y1, yn
        y[:, c] = out
    return y


def k_weight(x):
    # High-shelf (head) then high-pass (RLB), 48 kHz coefficients of BS.1770-4.
    shelf_b = [1.53512485958697, -2.69169618940638, 1.19839281085285]
    shelf_a = [1.0, -1.69065929318241, 0.73248077421585]
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, -1.99004745483398, 0.99007225036621]
    try:
        from scipy.signal import lfilter  # fast path when scipy is present
        return lfilter(hp_b, hp_a, lfilter(shelf_b, shelf_a, x, axis=0), axis=0)
    except ImportError:
        return biquad(biquad(x, shelf_b, shelf_a), hp_b, hp_a)


def block_loudness(y, rate, block, step):
    """Loudness of every block (seconds) taken every step (seconds); channel weights are 1."""
    size, hop = int(block * rate), int(step * rate)
    if y.shape[0] < size:
        return np.array([-0.691 + 10 * np.log10(max(np.mean(np.sum(y ** 2, axis=1)), 1e-12))])
    power = np.cumsum(np.concatenate([np.zeros((1, y.shape[1])), y ** 2]), axis=0)
    starts = np.arange(0, y.shape[0] - size + 1, hop)
    ms = (power[starts + size] - power[starts]) / size
    return -0.691 + 10 * np.log10(np.maximum(np.sum(ms, axis=1), 1e-12))


def integrated(blocks):
    gated = blocks[blocks > -70]
    if gated.size == 0:
        return float("-inf")
    mean = lambda b: -0.691 + 10 * np.log10(np.mean(10 ** ((b + 0.691) / 10)))
    relative = mean(gated) - 10
    gated = gated[gated > relative]
    return mean(gated)


def measure(path):
    """Peak (linear), RMS (linear), clipped samples, integrated and momentary-max loudness."""
    data, rate = decode(path)
    y = k_weight(decode(path, MEASURE_RATE)[0])
    blocks = block_loudness(y, MEASURE_RATE, 0.4, 0.1)
    return {
        "data": data, "rate": rate,
        "peak": np.max(np.abs(data)), "rms": np.sqrt(np.mean(data ** 2)),
        "clipped": int(np.sum(np.abs(data) >= 0.999)),
        "integrated": integrated(blocks), "momentary": np.max(blocks),
    }


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def loop_step(data):
    """How the jump from the last sample back to the first compares with the signal's own
    sample-to-sample steps: the 99.9th percentile step, and the seam step, in dBFS."""
    steps = np.abs(np.diff(data, axis=0))
    seam = np.max(np.abs(data[0] - data[-1]))
    return db(np.percentile(steps, 99.9)), db(seam)


def report(path, loop=False):
    m = measure(path)
    data, rate = m["data"], m["rate"]
    name = "/".join(path.rsplit("/", 2)[-2:])
    line = (f"{name:32s} {data.shape[0] / rate:6.2f} s  {data.shape[1]} ch  {rate} Hz  "
            f"peak {db(m['peak']):6.1f} dBFS  rms {db(m['rms']):6.1f} dBFS  "
            f"integrated {m['integrated']:6.1f} LUFS  momentary max {m['momentary']:6.1f} LUFS")
    if m["clipped"]:
        line += f"  CLIPPED {m['clipped']}"
    if loop:
        typical, seam = loop_step(data)
        line += f"  loop step {seam:6.1f} dBFS (typical {typical:6.1f})"
    print(line)


def main():
    args = sys.argv[1:]
    if len(args) >= 4 and args[0] == "--gain":
        target, ceiling = float(args[1]), float(args[2])
        m = measure(args[3])
        print(f"{min(target - m['integrated'], ceiling - db(m['peak'])):.2f}")
        return 0
    loop = bool(args) and args[0] == "--loop"
    if loop:
        args = args[1:]
    if not args:
        print(__doc__)
        return 2
    for path in args:
        report(path, loop)
    return 0


if __name__ == "__main__":
    sys.exit(main())
