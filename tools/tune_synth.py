"""Instrument synthesis for the issue's tunes: every sample is computed here
from sine partials and a seeded noise generator, so the output is the same
bytes on every machine.

A sample is a list of signed 8-bit values with an optional loop, plus the
rate it was computed for and the MIDI pitch it sounds at that rate.
"""

import math
from dataclasses import dataclass, field

TWO_PI = 2.0 * math.pi


@dataclass
class Sample:
    name: str
    data: list  # signed 8-bit values
    design_rate: float  # samples per second the waveform was computed for
    design_midi: int  # MIDI pitch heard when played at design_rate
    volume: int = 64
    loop_start: int = 0
    loop_length: int = 0  # 0: no loop
    extra: dict = field(default_factory=dict)


class Noise:
    """A 32-bit linear congruential generator: fixed output on every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / float(1 << 23) - 1.0


def to_8bit(values, peak=118):
    """Scales floats so the loudest point reaches peak, and rounds."""
    top = max((abs(v) for v in values), default=0.0) or 1.0
    return [max(-128, min(127, int(round(v * peak / top)))) for v in values]


def partials_wave(phase, amps):
    """Sum of sine partials at one phase (in cycles)."""
    return sum(a * math.sin(TWO_PI * (h + 1) * phase) for h, a in enumerate(amps) if a)


def saw_amps(count, brightness=1.0):
    return [(1.0 / h) * (brightness ** (h - 1)) for h in range(1, count + 1)]


def square_amps(count, brightness=1.0):
    return [((1.0 / h) * (brightness ** (h - 1)) if h % 2 else 0.0) for h in range(1, count + 1)]


def detuned_loop(cycle, loop_cycles, amps, attack_len, mix=0.5):
    """Two oscillators, one a cycle slower over the loop, so the loop holds a
    whole number of cycles of each and the chorus beat joins up seamlessly.
    Returns (values, loop_start, loop_length)."""
    loop_len = cycle * loop_cycles
    f1 = loop_cycles / loop_len
    f2 = (loop_cycles - 1) / loop_len
    total = attack_len + loop_len
    out = []
    for n in range(total):
        env = min(1.0, n / attack_len) if attack_len else 1.0
        v = partials_wave(n * f1, amps) + mix * partials_wave(n * f2, amps)
        out.append(env * v)
    return out, attack_len, loop_len


def pluck(cycle, amps, decay_len, sustain, loop_cycles, bright_decay=3.0):
    """A plucked tone: upper partials die faster than the low ones, then the
    tone holds at its sustain level over a looped run of whole cycles."""
    hold_from = decay_len
    total = decay_len + cycle * loop_cycles
    out = []
    for n in range(total):
        t = min(n, hold_from) / float(decay_len)
        wave = 0.0
        for h, a in enumerate(amps, 1):
            level = sustain + (1.0 - sustain) * math.exp(-t * bright_decay * h)
            wave += a * level * math.sin(TWO_PI * h * n / cycle)
        out.append(wave)
    return out, decay_len, cycle * loop_cycles


def bell(cycle, length, ratio=3.5, index=2.0, decay=3.0):
    """A two-operator FM bell, decaying to silence; no loop."""
    out = []
    for n in range(length):
        t = n / float(length)
        env = math.exp(-decay * t) * min(1.0, n / 24.0)
        mod = index * math.exp(-decay * 1.5 * t) * math.sin(TWO_PI * ratio * n / cycle)
        out.append(env * math.sin(TWO_PI * n / cycle + mod))
    return out


def kick(rate, length_s=0.32, top_hz=160.0, bottom_hz=44.0):
    out = []
    phase = 0.0
    for n in range(int(rate * length_s)):
        t = n / rate
        hz = bottom_hz + (top_hz - bottom_hz) * math.exp(-t * 28.0)
        phase += hz / rate
        env = math.exp(-t * 9.0)
        click = math.exp(-t * 400.0) * 0.4
        out.append(env * math.sin(TWO_PI * phase) + click)
    return out


def snare(rate, seed, length_s=0.22, tone_hz=190.0):
    noise = Noise(seed)
    out = []
    low = 0.0
    for n in range(int(rate * length_s)):
        t = n / rate
        raw = noise.next()
        low += 0.55 * (raw - low)  # takes the fizz off the top
        body = math.sin(TWO_PI * tone_hz * t) * math.exp(-t * 30.0)
        out.append(low * math.exp(-t * 16.0) + 0.6 * body)
    return out


def hat(rate, seed, length_s=0.06, decay=70.0):
    noise = Noise(seed)
    out = []
    prev = 0.0
    for n in range(int(rate * length_s)):
        t = n / rate
        raw = noise.next()
        out.append((raw - prev) * math.exp(-t * decay))  # high-passed noise
        prev = raw
    return out
