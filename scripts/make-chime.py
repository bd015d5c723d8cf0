#!/usr/bin/python3
"""Makes the reminder sound (Reminder.wav): a short two-note chime, synthesised here.

Only the standard library: a few sine partials under a struck-bell envelope, written as 16-bit mono
PCM through the wave module. The file is written beside the target and renamed when complete.

    make-chime.py OUT.wav [--rate 22050]
"""
import argparse
import math
import os
import struct
import wave

# (start in seconds, fundamental in Hz): a rising fifth, like a small desk bell.
NOTES = [(0.0, 784.0), (0.18, 1174.7)]
# Partials of a bell-like tone: (ratio to the fundamental, loudness, decay per second).
PARTIALS = [(1.0, 1.0, 5.0), (2.0, 0.35, 8.0), (2.76, 0.18, 11.0), (5.4, 0.06, 16.0)]
LENGTH = 0.9
PEAK = 0.6


def sample(t):
    value = 0.0
    for start, freq in NOTES:
        dt = t - start
        if dt < 0:
            continue
        attack = min(1.0, dt / 0.004)  # no click at the strike
        for ratio, loud, decay in PARTIALS:
            value += attack * loud * math.exp(-decay * dt) * math.sin(2 * math.pi * freq * ratio * dt)
    # Fade the tail to silence.
    tail = max(0.0, min(1.0, (LENGTH - t) / 0.05))
    return value * tail


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('out')
    parser.add_argument('--rate', type=int, default=22050)
    args = parser.parse_args()

    count = int(LENGTH * args.rate)
    raw = [sample(i / args.rate) for i in range(count)]
    scale = PEAK / max(abs(v) for v in raw)
    frames = b''.join(struct.pack('<h', int(round(v * scale * 32767))) for v in raw)

    tmp = '%s.tmp-%d' % (args.out, os.getpid())
    with wave.open(tmp, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(args.rate)
        w.writeframes(frames)
    os.replace(tmp, args.out)


if __name__ == '__main__':
    main()
