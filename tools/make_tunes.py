#!/usr/bin/env python3
"""Writes the issue's two tunes from the scores below, with every instrument
synthesised by tune_synth.py:

    tools/make_tunes.py [--out issue] [--opl-tune FILE]

MUSIC_1.DAT  "first light"    4-channel ProTracker MOD (M.K.), A minor, 125 bpm
MUSIC_2.DAT  "amber phosphor" 10-channel Scream Tracker 3 S3M, D minor, 100 bpm

--opl-tune writes only "opl glow", a short S3M played by AdLib (OPL2 FM)
voices alone, for the replay tests (tests/music/fixtures/opl_glow.s3m).

Scores are written as "NOTE/ROWS" tokens: "E5/4" plays E5 and holds it four
rows, "-/2" silences the channel for two rows, "~/2" lets it ring on.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tune_synth as syn  # noqa: E402
from tune_formats import CUT, AdlibVoice, Cell, Song, write_mod, write_s3m  # noqa: E402

BAR = 16
PATTERN = 64
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
MUSIC_1 = ("first light", "vektor")
MUSIC_2 = ("amber phosphor", "vektor", "s3m")


def midi(name):
    semitone = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semitone, rest = semitone + 1, rest[1:]
    elif rest[0] == "b":
        semitone, rest = semitone - 1, rest[1:]
    return 12 * (int(rest) + 1) + semitone


class Timeline:
    def __init__(self, patterns):
        self.rows = [dict() for _ in range(patterns * PATTERN)]

    def put(self, row, channel, cell):
        if 0 <= row < len(self.rows):
            self.rows[row][channel] = cell

    def score(self, channel, start, text, ins, volume=None, vib=None, transpose=0):
        """Places a melody line; long notes get vibrato after their onset."""
        row = start
        for token in text.split():
            name, rows = token.split("/")
            rows = int(rows)
            if name == "-":
                self.put(row, channel, Cell(note=CUT))
            elif name != "~":
                self.put(row, channel, Cell(note=midi(name) + transpose, instrument=ins, volume=volume))
                if vib and rows >= 6:
                    for k in range(row + 3, row + rows):
                        self.put(k, channel, Cell(effect=("vib", vib)))
            row += rows
        return row

    def echo(self, source, target, delay, volume):
        """Copies a channel a few rows later and quieter: the tracker echo."""
        for row in range(len(self.rows) - 1, -1, -1):
            cell = self.rows[row].get(source)
            if cell is not None and cell.note is not None and row + delay < len(self.rows):
                vol = volume if cell.note != CUT else None
                self.rows[row + delay][target] = Cell(note=cell.note, instrument=cell.instrument, volume=vol)


# ---------------------------------------------------------------- first light (MOD)

MOD_RATE = 8287.0  # the rate ProTracker plays a sample at C-2
DRUM_RATE = 16574.0  # ... and at C-3


def mod_instruments():
    lead, ls, ll = syn.detuned_loop(32, 64, syn.square_amps(9, 0.8), 256, mix=0.6)
    bass, bs, bl = syn.pluck(64, syn.saw_amps(14, 0.92), 64 * 30, 0.3, 8)
    chord, cs, cl = syn.pluck(32, syn.square_amps(7, 0.75), 32 * 40, 0.45, 16, bright_decay=1.5)
    return [
        syn.Sample("lead: pulse chorus", syn.to_8bit(lead), MOD_RATE, 60, 44, ls, ll),
        syn.Sample("bass: plucked saw", syn.to_8bit(bass), MOD_RATE, 48, 64, bs, bl),
        syn.Sample("chord: soft square", syn.to_8bit(chord), MOD_RATE, 60, 26, cs, cl),
        syn.Sample("kick", syn.to_8bit(even(syn.kick(DRUM_RATE))), DRUM_RATE, 72, 64),
        syn.Sample("snare", syn.to_8bit(even(syn.snare(DRUM_RATE, 1991))), DRUM_RATE, 72, 52),
        syn.Sample("hat", syn.to_8bit(even(syn.hat(DRUM_RATE, 404))), DRUM_RATE, 72, 30),
    ]


def even(values):
    return values + [0.0] * (len(values) % 2)


LEAD, BASS, CHORD, KICK, SNARE, HAT = 1, 2, 3, 4, 5, 6

# chord name: (bass root, arpeggio root, arpeggio intervals)
MOD_CHORDS = {
    "Am": ("A2", "A3", 0x37),
    "F": ("F2", "F3", 0x47),
    "C": ("C3", "C4", 0x47),
    "G": ("G2", "G3", 0x47),
    "Em": ("E2", "E3", 0x37),
    "Dm": ("D2", "D3", 0x37),
}

FIRST_LIGHT_MELODY = {
    "a1": "E5/4 D5/2 C5/2 D5/4 E5/4  A4/6 C5/2 F5/4 E5/4  G4/4 C5/4 E5/4 G5/4  D5/6 B4/2 G4/8",
    "a2": "E5/4 A5/4 G5/2 E5/2 D5/4  C5/4 D5/2 E5/2 F5/4 A5/4  G5/6 E5/2 C5/4 E5/4  D5/12 -/4",
    "b1": "A5/4 G5/2 F5/2 E5/4 F5/4  G5/6 D5/2 B4/4 D5/4  E5/4 G5/4 B5/4 G5/4  A5/12 -/4",
    "b2": "F5/2 E5/2 F5/2 A5/2 G5/4 F5/4  D5/4 G5/4 B5/4 A5/2 G5/2  G5/4 E5/4 B4/4 E5/4  E5/4 C5/4 A4/8",
    "calm": "-/16  A4/8 C5/8  G4/8 E4/8  D5/16",
    "end": "E5/16  C5/8 A4/8  E5/8 G5/8  A5/12 -/4",
}


def mod_bar(t, start, chord, drums=True, fill=False, bass=True, arp=True):
    bass_root, arp_root, intervals = MOD_CHORDS[chord]
    r = midi(bass_root)
    if bass:
        for k, note in enumerate([r, r, r + 12, r, r, r + 12, r, r + 7]):
            t.put(start + 2 * k, 1, Cell(note=note, instrument=BASS, volume=56 if k % 2 else 64))
    if arp:
        for k in range(BAR):
            note = midi(arp_root) if k % 4 == 0 else None
            t.put(start + k, 3, Cell(note=note, instrument=CHORD if note else 0, effect=("arp", intervals)))
    if drums:
        if fill:
            hits = {0: KICK, 2: HAT, 4: SNARE, 6: HAT, 8: KICK, 10: SNARE, 12: SNARE, 13: SNARE, 14: SNARE, 15: SNARE}
        else:
            hits = {0: KICK, 2: HAT, 4: SNARE, 6: HAT, 8: KICK, 10: KICK, 11: HAT, 12: SNARE, 14: HAT}
        for k, ins in hits.items():
            volume = {KICK: 64, SNARE: 52 if k < 13 else 40 + 4 * (k - 12), HAT: 28}[ins]
            t.put(start + k, 2, Cell(note=72, instrument=ins, volume=volume))


def first_light():
    verse = ["Am", "F", "C", "G"]
    bridge = ["F", "G", "Em", "Am"]
    sections = [
        (verse, None, dict(drums=True)),
        (verse, "a1", {}),
        (verse, "a2", {}),
        (bridge, "b1", {}),
        (bridge, "b2", {}),
        (["Am", "F", "C", "G"], "calm", dict(drums=False)),
        (verse, "a1", {}),
        (verse, "a2", {}),
        (bridge, "b1", {}),
        (bridge, "b2", {}),
        (["Am", "F", "C", "Am"], "end", {}),
    ]
    t = Timeline(len(sections))
    for s, (chords, melody, opts) in enumerate(sections):
        base = s * PATTERN
        for b, chord in enumerate(chords):
            fill = b == 3  # every fourth bar ends on a snare fill, even in the break
            mod_bar(t, base + b * BAR, chord, drums=opts.get("drums", True) or fill, fill=fill)
        if melody:
            t.score(0, base, FIRST_LIGHT_MELODY[melody], LEAD, vib=0x23)
    # Speed 6 at 125 bpm is the MOD default; say so in the first row anyway.
    t.put(0, 2, Cell(note=72, instrument=KICK, effect=("speed", 6)))
    t.put(0, 0, Cell(effect=("tempo", 125)))
    return Song(
        title=MUSIC_1[0],
        channels=4,
        speed=6,
        tempo=125,
        samples=mod_instruments(),
        rows=t.rows,
        message=["by " + MUSIC_1[1], "lucidawn issue 1"],
    )


# ---------------------------------------------------------------- amber phosphor (S3M)

S3M_RATE = 64 * 261.6256  # a 64-sample cycle sounds middle C
S3M_DRUM_RATE = 22050.0

S_LEAD, S_BASS, S_PAD, S_BELL, S_KICK, S_SNARE, S_HAT = 1, 2, 3, 4, 5, 6, 7


def s3m_instruments():
    lead, ls, ll = syn.detuned_loop(64, 128, [1.0, 0.0, 0.22, 0.0, 0.09, 0.05, 0.03], 512, mix=0.4)
    bass, bs, bl = syn.pluck(64, [1.0, 0.55, 0.3, 0.2, 0.12, 0.08, 0.05], 64 * 40, 0.4, 8, bright_decay=2.0)
    pad, ps, pl = syn.detuned_loop(64, 96, syn.saw_amps(10, 0.7), 64 * 48, mix=0.9)
    bell = syn.bell(64, 64 * 120)
    return [
        syn.Sample("lead: hollow flute", syn.to_8bit(lead), S3M_RATE, 60, 40, ls, ll),
        syn.Sample("bass: round pluck", syn.to_8bit(bass), S3M_RATE, 60, 60, bs, bl),
        syn.Sample("pad: amber strings", syn.to_8bit(pad), S3M_RATE, 60, 20, ps, pl),
        syn.Sample("bell: fm glass", syn.to_8bit(bell), S3M_RATE, 60, 26),
        syn.Sample("kick", syn.to_8bit(syn.kick(S3M_DRUM_RATE, 0.36, 140.0, 42.0)), S3M_DRUM_RATE, 60, 64),
        syn.Sample("snare", syn.to_8bit(syn.snare(S3M_DRUM_RATE, 7, 0.26, 180.0)), S3M_DRUM_RATE, 60, 44),
        syn.Sample("hat", syn.to_8bit(syn.hat(S3M_DRUM_RATE, 33, 0.07, 60.0)), S3M_DRUM_RATE, 60, 26),
    ]


# chord name: (bass root, pad voicing, bell arpeggio)
S3M_CHORDS = {
    "Dm": ("D2", ["D4", "F4", "A4"], ["D5", "F5", "A5", "D6"]),
    "Bb": ("A#1", ["D4", "F4", "A#4"], ["A#4", "D5", "F5", "A#5"]),
    "F": ("F2", ["C4", "F4", "A4"], ["F5", "A5", "C6", "F6"]),
    "C": ("C2", ["C4", "E4", "G4"], ["C5", "E5", "G5", "C6"]),
    "Gm": ("G1", ["D4", "G4", "A#4"], ["G5", "A#5", "D6", "G6"]),
    "A": ("A1", ["C#4", "E4", "A4"], ["A4", "C#5", "E5", "A5"]),
}

AMBER_MELODY = {
    "m1": "A4/4 D5/4 E5/2 F5/6  F5/2 E5/2 D5/4 F5/4 A5/4  C6/6 A5/2 F5/4 A5/4  G5/8 E5/4 C5/4",
    "m2": "D5/2 F5/2 A5/4 G5/2 F5/2 E5/4  D5/4 F5/4 A#5/8  A5/4 G5/2 F5/2 C5/4 F5/4  E5/12 -/4",
    "m3": "G5/4 A#5/4 D6/4 A#5/4  A5/4 F5/4 D5/8  F5/4 E5/2 D5/2 A5/8  E5/6 C#5/2 E5/4 A5/4",
    "m4": "A#5/6 A5/2 G5/4 D5/4  F5/6 G5/2 A5/4 A#5/4  A5/4 F5/4 D5/4 F5/4  E5/8 C#5/4 A4/4",
    "out": "D5/16  D5/8 F5/8  C5/8 A4/8  D5/12 -/4",
}

# channels: 0 lead, 1 echo, 2 bass, 3 kick, 4 snare, 5 hat, 6-8 pad, 9 bell
S3M_PAN = [4, 11, 7, 7, 8, 10, 3, 7, 12, 9]


def s3m_bar(t, start, chord, parts, fill=False):
    root, voicing, bells = S3M_CHORDS[chord]
    if "pad" in parts:
        for k, note in enumerate(voicing):
            t.put(start, 6 + k, Cell(note=midi(note), instrument=S_PAD))
    if "bass" in parts:
        r = midi(root)
        for k, note in {0: r, 3: r, 6: r + 12, 8: r, 10: r, 12: r + 7, 14: r + 12}.items():
            t.put(start + k, 2, Cell(note=note, instrument=S_BASS, volume=60 if k in (0, 8) else 46))
    if "bell" in parts:
        for k in range(8):
            t.put(start + 2 * k, 9, Cell(note=midi(bells[[0, 1, 2, 3, 2, 1, 2, 3][k]]), instrument=S_BELL))
    if "hat" in parts:
        for k in range(0, BAR, 2):
            t.put(start + k, 5, Cell(note=60, instrument=S_HAT, volume=30 if k % 4 == 2 else 18))
    if "drums" in parts:
        for k in (0, 7, 10):
            t.put(start + k, 3, Cell(note=60, instrument=S_KICK, volume=64 if k == 0 else 50))
        for k in (4, 12):
            t.put(start + k, 4, Cell(note=60, instrument=S_SNARE))
        if fill:
            for k, volume in ((13, 24), (14, 34), (15, 44)):
                t.put(start + k, 4, Cell(note=60, instrument=S_SNARE, volume=volume))


def amber_phosphor():
    verse = ["Dm", "Bb", "F", "C"]
    bridge = ["Gm", "Bb", "Dm", "A"]
    everything = {"pad", "bass", "hat", "drums"}
    sections = [
        (verse, None, {"pad", "bell"}),
        (verse, None, {"pad", "bell", "bass", "hat"}),
        (verse, "m1", everything),
        (verse, "m2", everything),
        (bridge, "m3", everything | {"bell"}),
        (bridge, "m4", everything),
        (verse, "m1", everything | {"bell"}),
        (verse, "m2", everything),
        (["Dm", "Bb", "F", "Dm"], "out", {"pad", "bell", "bass"}),
    ]
    t = Timeline(len(sections))
    for s, (chords, melody, parts) in enumerate(sections):
        base = s * PATTERN
        for b, chord in enumerate(chords):
            s3m_bar(t, base + b * BAR, chord, parts, fill=b == 3)
        if melody:
            t.score(0, base, AMBER_MELODY[melody], S_LEAD, vib=0x34)
    t.echo(0, 1, 3, 18)
    return Song(
        title=MUSIC_2[0],
        channels=10,
        speed=6,
        tempo=100,
        samples=s3m_instruments(),
        rows=t.rows,
        pan=S3M_PAN,
        message=["by " + MUSIC_2[1], MUSIC_2[2] + " - lucidawn issue 1"],
    )


# ---------------------------------------------------------------- opl glow (S3M, AdLib)

# Operator bytes: 0x20 (sustain, multiple), 0x40 (level), 0x60 (attack, decay),
# 0x80 (sustain level, release), 0xE0 (waveform).
OPL_ORGAN = AdlibVoice("opl organ", (0x21, 0x1A, 0xF2, 0x24, 0), (0x21, 0x00, 0xF2, 0x24, 0), 0x0A)
OPL_BASS = AdlibVoice("opl bass", (0x01, 0x12, 0xF6, 0x45, 1), (0x01, 0x00, 0xF5, 0x45, 0), 0x06)


def opl_glow():
    t = Timeline(1)
    t.score(0, 0, "D5/4 F5/4 A5/8  G5/4 F5/4 E5/8  F5/4 A5/4 C6/8  A5/12 -/4", 1)
    for bar, root in enumerate(["D3", "A#2", "F2", "A2"]):
        for k in range(4):
            t.put(bar * BAR + 4 * k, 1, Cell(note=midi(root) + (12 if k % 2 else 0), instrument=2))
    return Song(
        title="opl glow",
        channels=2,
        speed=6,
        tempo=125,
        samples=[OPL_ORGAN, OPL_BASS],
        rows=t.rows,
        adlib=(0, 1),
    )


# The files the reader's tune menu plays.
TUNE_FILES = ("MUSIC_1.DAT", "MUSIC_2.DAT")


def build_tunes():
    """The two tune files as {name: bytes}."""
    return {TUNE_FILES[0]: write_mod(first_light()), TUNE_FILES[1]: write_s3m(amber_phosphor())}


def main(argv=None):
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Write the issue's two tunes.")
    parser.add_argument("--out", default=os.path.join(top, "issue"))
    parser.add_argument("--opl-tune", metavar="FILE", help="write only the AdLib test tune, to FILE")
    args = parser.parse_args(argv)
    if args.opl_tune:
        with open(args.opl_tune, "wb") as f:
            f.write(write_s3m(opl_glow()))
        return 0
    for name, data in build_tunes().items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
