#!/usr/bin/env python3
"""Writes the program's sounds to resources/sounds/ as mono 16-bit WAV files.

The sounds are synthesised here so that every byte of them is ours and can be remade:
    python3 tools/make_sounds.py [output folder]
Standard library only; the output is the same on every run.
"""
import math
import os
import struct
import sys
import wave

EFFECT_RATE = 22050  # the short sounds
MUSIC_RATE = 11025   # the tune: only soft low notes, so half the rate keeps it small


def write_wav(path, rate, samples):
    peak = 32767
    frames = bytearray()
    for s in samples:
        frames += struct.pack('<h', max(-peak, min(peak, int(round(s * peak)))))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def tone(rate, freq, seconds, volume, attack, decay, partials=((1, 1.0),)):
    """A struck tone: a short linear attack, then an exponential decay with `decay` seconds per
    e-fold; the last 5 ms fade to zero so the sound never ends on a step."""
    n = int(rate * seconds)
    fade = max(1, int(rate * 0.005))
    out = []
    for i in range(n):
        t = i / rate
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay)
        if i >= n - fade:
            env *= (n - i) / fade
        v = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in partials)
        out.append(volume * env * v)
    return out


def mix_into(buf, start, sound, wrap):
    for i, s in enumerate(sound):
        j = start + i
        if wrap:
            j %= len(buf)
        elif j >= len(buf):
            break
        buf[j] += s


def click():
    # A dry wooden tick: a low body under a brief bright edge.
    body = tone(EFFECT_RATE, 1100, 0.045, 0.22, 0.001, 0.008, ((1, 1.0), (2.7, 0.25)))
    edge = tone(EFFECT_RATE, 3200, 0.012, 0.06, 0.0005, 0.002)
    mix_into(body, 0, edge, False)
    return body


def hover():
    # Lighter and shorter than the click so passing over a row of buttons stays unobtrusive.
    return tone(EFFECT_RATE, 2100, 0.03, 0.08, 0.002, 0.006, ((1, 1.0), (2, 0.2)))


def popup():
    # Two soft bell notes, a fourth apart, the second overlapping the first's tail.
    bell = ((1, 1.0), (2.0, 0.18), (3.01, 0.06))
    buf = [0.0] * int(EFFECT_RATE * 0.62)
    mix_into(buf, 0, tone(EFFECT_RATE, 784.0, 0.4, 0.16, 0.004, 0.12, bell), False)
    mix_into(buf, int(EFFECT_RATE * 0.14),
             tone(EFFECT_RATE, 1046.5, 0.48, 0.16, 0.004, 0.15, bell), False)
    return buf


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def music():
    """Sixteen seconds: eight bars of C, Am, F, G arpeggios under a slow pentatonic line.
    Notes are mixed into a circular buffer, so the tails of the last bar ring on into the first
    and the loop point has no seam."""
    beat = 0.5
    total = int(MUSIC_RATE * beat * 32)
    buf = [0.0] * total
    soft = ((1, 1.0), (2, 0.12))
    chords = [(48, 52, 55, 60), (45, 48, 52, 57), (41, 45, 48, 53), (43, 47, 50, 55)]
    for bar in range(8):
        root, a, b, c = chords[(bar // 2) % 4]
        start = bar * 4
        mix_into(buf, int(MUSIC_RATE * start * beat),
                 tone(MUSIC_RATE, midi(root), 3.0, 0.10, 0.02, 0.9, soft), True)
        for k, note in enumerate((a, b, c, b, a + 12, c, b, c)):
            t = (start + k * 0.5) * beat
            mix_into(buf, int(MUSIC_RATE * t),
                     tone(MUSIC_RATE, midi(note + 12), 1.2, 0.045, 0.01, 0.35, soft), True)
    # (beat, midi note, beats held)
    melody = [
        (0, 76, 2), (2, 79, 1), (3, 76, 1), (4, 74, 2), (6, 72, 2),
        (8, 72, 1), (9, 74, 1), (10, 76, 2), (12, 79, 3), (15, 81, 1),
        (16, 81, 2), (18, 79, 1), (19, 76, 1), (20, 77, 2), (22, 76, 2),
        (24, 74, 2), (26, 76, 1), (27, 74, 1), (28, 71, 2), (30, 74, 2),
    ]
    for at, note, held in melody:
        mix_into(buf, int(MUSIC_RATE * at * beat),
                 tone(MUSIC_RATE, midi(note), held * beat + 0.8, 0.085, 0.015, 0.45,
                      ((1, 1.0), (2, 0.2), (3, 0.05))), True)
    peak = max(abs(s) for s in buf)
    return [s * 0.3 / peak for s in buf]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'resources', 'sounds')
    os.makedirs(out, exist_ok=True)
    write_wav(os.path.join(out, 'click.wav'), EFFECT_RATE, click())
    write_wav(os.path.join(out, 'hover.wav'), EFFECT_RATE, hover())
    write_wav(os.path.join(out, 'popup.wav'), EFFECT_RATE, popup())
    write_wav(os.path.join(out, 'music.wav'), MUSIC_RATE, music())


if __name__ == '__main__':
    main()
