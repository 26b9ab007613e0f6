"""A small tracker song model and writers for two module formats: the
4-channel ProTracker MOD ("M.K.") and the Scream Tracker 3 module (S3M), whose
instruments may also be AdLib (OPL2 FM) voices.

A song is a timeline of rows; each row maps a channel number to a Cell. The
writers cut the timeline into 64-row patterns, share identical patterns, and
lay the bytes out as each format's players expect.
"""

import struct
from dataclasses import dataclass

ROWS_PER_PATTERN = 64
CUT = "cut"  # a note value that silences the channel

# ProTracker periods, finetune 0, notes C-1 to B-3.
MOD_PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]  # fmt: skip
PAL_CLOCK_HALF = 3546894.6  # Amiga PAL clock / 2: rate = this / period


@dataclass(frozen=True)
class Cell:
    note: object = None  # MIDI number, CUT, or None
    instrument: int = 0  # 1-based, 0 for none
    volume: object = None  # 0..64 or None
    effect: object = None  # ("arp", xy) ("speed", n) ("tempo", n) ("vib", xy) or None


@dataclass(frozen=True)
class AdlibVoice:
    """An OPL2 two-operator voice as an S3M stores it: the modulator and
    carrier bytes of registers 0x20, 0x40, 0x60, 0x80 and 0xE0, then the
    feedback/connection byte of register 0xC0."""

    name: str
    modulator: tuple  # 5 bytes: 0x20, 0x40, 0x60, 0x80, 0xE0
    carrier: tuple  # the same five registers
    feedback: int  # register 0xC0: feedback << 1 | additive
    volume: int = 63


@dataclass
class Song:
    title: str
    channels: int
    speed: int
    tempo: int
    samples: list  # tune_synth.Sample (or AdlibVoice in an S3M), instrument n is samples[n - 1]
    rows: list  # one dict {channel: Cell} per row, length a multiple of 64
    pan: list = None  # S3M: channel pan 0..15
    adlib: tuple = ()  # S3M: the channels played by the AdLib voices (at most 9)
    message: list = None  # MOD: extra sample names shown as a message


def patterns_and_orders(song):
    assert len(song.rows) % ROWS_PER_PATTERN == 0
    patterns, orders, seen = [], [], {}
    for start in range(0, len(song.rows), ROWS_PER_PATTERN):
        block = song.rows[start : start + ROWS_PER_PATTERN]
        key = tuple(tuple(sorted(r.items())) for r in block)
        if key not in seen:
            seen[key] = len(patterns)
            patterns.append(block)
        orders.append(seen[key])
    return patterns, orders


def fixed_text(text, size):
    data = text.encode("ascii")[:size]
    return data + b"\0" * (size - len(data))


# ---------------------------------------------------------------- MOD


def mod_period(sample, midi):
    rate = sample.design_rate * 2.0 ** ((midi - sample.design_midi) / 12.0)
    wanted = PAL_CLOCK_HALF / rate
    best = min(MOD_PERIODS, key=lambda p: abs(p - wanted))
    if abs(best - wanted) / wanted > 0.02:
        raise ValueError(f"MIDI note {midi} is out of the MOD range for {sample.name}")
    return best


def mod_effect(cell):
    if cell.effect is None:
        if cell.volume is not None or cell.note == CUT:
            return 0xC, 0 if cell.note == CUT else cell.volume
        return 0, 0
    name, value = cell.effect
    codes = {"arp": 0x0, "vib": 0x4, "speed": 0xF, "tempo": 0xF}
    return codes[name], value


def write_mod(song):
    assert song.channels == 4
    patterns, orders = patterns_and_orders(song)
    assert len(song.samples) <= 31 and len(orders) <= 128
    out = bytearray(fixed_text(song.title, 20))
    names = list(song.message or [])
    for i in range(31):
        if i < len(song.samples):
            s = song.samples[i]
            assert len(s.data) % 2 == 0 and s.loop_start % 2 == 0 and s.loop_length % 2 == 0
            loop_start, loop_words = (s.loop_start // 2, s.loop_length // 2) if s.loop_length else (0, 1)
            out += fixed_text(s.name, 22)
            out += struct.pack(">HBBHH", len(s.data) // 2, 0, s.volume, loop_start, loop_words)
        else:
            out += fixed_text(names[i - len(song.samples)] if i - len(song.samples) < len(names) else "", 22)
            out += struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([len(orders), 127])
    out += bytes(orders) + bytes(128 - len(orders))
    out += b"M.K."
    for block in patterns:
        for row in block:
            for ch in range(4):
                cell = row.get(ch, Cell())
                period = 0
                if isinstance(cell.note, int):
                    period = mod_period(song.samples[cell.instrument - 1], cell.note)
                effect, param = mod_effect(cell)
                ins = cell.instrument if isinstance(cell.note, int) else 0
                out += bytes([(ins & 0xF0) | (period >> 8), period & 0xFF, ((ins & 0x0F) << 4) | effect, param])
    for s in song.samples:
        out += bytes(v & 0xFF for v in s.data)
    return bytes(out)


# ---------------------------------------------------------------- S3M


def s3m_note(midi):
    if midi == CUT:
        return 254
    octave, semitone = divmod(midi, 12)
    octave -= 1  # MIDI 60 is C-4, the note that plays a sample at its C4 speed
    assert 0 <= octave <= 7, f"MIDI note {midi} is out of the S3M range"
    return (octave << 4) | semitone


S3M_EFFECTS = {"speed": 1, "vib": 8, "arp": 10, "tempo": 20}


def pack_s3m_pattern(block, channels):
    data = bytearray()
    for row in block:
        for ch in range(channels):
            cell = row.get(ch)
            if cell is None:
                continue
            what = ch
            body = bytearray()
            if cell.note is not None:
                what |= 0x20
                body += bytes([s3m_note(cell.note), cell.instrument if cell.note != CUT else 0])
            if cell.volume is not None:
                what |= 0x40
                body.append(cell.volume)
            if cell.effect is not None:
                what |= 0x80
                name, value = cell.effect
                body += bytes([S3M_EFFECTS[name], value])
            if what & 0xE0:
                data.append(what)
                data += body
        data.append(0)
    return struct.pack("<H", len(data) + 2) + bytes(data)


def align16(buf):
    buf += bytes(-len(buf) % 16)


def write_s3m(song):
    patterns, orders = patterns_and_orders(song)
    order_list = list(orders) + [255]
    if len(order_list) % 2:
        order_list.append(255)
    notes = list(song.message or [])
    ins_count, pat_count = len(song.samples) + len(notes), len(patterns)
    header = bytearray(fixed_text(song.title, 28))
    header += bytes([0x1A, 16, 0, 0])
    header += struct.pack("<HHHHHH", len(order_list), ins_count, pat_count, 0, 0x1320, 2)
    header += b"SCRM"
    header += bytes([64, song.speed, song.tempo, 0xC0, 0, 252]) + bytes(8) + struct.pack("<H", 0)
    settings = []
    assert len(song.adlib) <= 9, "an OPL2 has nine melody channels"
    for ch in range(32):
        if ch in song.adlib:
            settings.append(16 + song.adlib.index(ch))  # AdLib melody channels A1..A9
        elif ch < song.channels:
            settings.append((ch // 2) + (8 if ch % 2 else 0))  # alternate left and right
        else:
            settings.append(255)
    header += bytes(settings)
    header += bytes(order_list)
    para_at = len(header)
    header += bytes(2 * (ins_count + pat_count))
    pans = song.pan or [3 if ch % 2 == 0 else 12 for ch in range(song.channels)]
    header += bytes([0x20 | (pans[ch] if ch < song.channels else 0) for ch in range(32)])

    out = bytearray(header)
    align16(out)
    ins_offsets, sample_fix = [], []
    pcm = [s for s in song.samples if not isinstance(s, AdlibVoice)]
    for s in song.samples:
        ins_offsets.append(len(out))
        if isinstance(s, AdlibVoice):
            out += adlib_instrument(s)
            continue
        c4_speed = int(round(s.design_rate * 2.0 ** ((60 - s.design_midi) / 12.0)))
        loop_flag = 1 if s.loop_length else 0
        sample_fix.append(len(out) + 0x0D)
        block = bytearray([1]) + fixed_text(s.name[:12], 12) + bytes(3)
        block += struct.pack("<III", len(s.data), s.loop_start, s.loop_start + s.loop_length)
        block += bytes([s.volume, 0, 0, loop_flag]) + struct.pack("<I", c4_speed) + bytes(12)
        block += fixed_text(s.name, 28) + b"SCRS"
        out += block
    for text in notes:  # empty instruments whose names carry the credits
        ins_offsets.append(len(out))
        out += bytes([0]) + bytes(0x2F) + fixed_text(text, 28) + bytes(4)
    pat_offsets = []
    for block in patterns:
        align16(out)
        pat_offsets.append(len(out))
        out += pack_s3m_pattern(block, song.channels)
    for i, s in enumerate(pcm):
        align16(out)
        para = len(out) // 16
        at = sample_fix[i]
        out[at] = (para >> 16) & 0xFF
        out[at + 1 : at + 3] = struct.pack("<H", para & 0xFFFF)
        out += bytes((v + 128) & 0xFF for v in s.data)  # unsigned samples
    for k, off in enumerate(ins_offsets + pat_offsets):
        assert off % 16 == 0 and off // 16 < 0x10000
        out[para_at + 2 * k : para_at + 2 * k + 2] = struct.pack("<H", off // 16)
    return bytes(out)


def adlib_instrument(voice):
    """The 80-byte S3M instrument of type 2 (AdLib melody), "SCRI"."""
    registers = bytearray()
    for m, c in zip(voice.modulator, voice.carrier):
        registers += bytes([m, c])
    registers += bytes([voice.feedback, 0])
    block = bytearray([2]) + bytes(15) + registers
    block += bytes([voice.volume, 0, 0, 0]) + struct.pack("<I", 8363) + bytes(12)
    block += fixed_text(voice.name, 28) + b"SCRI"
    assert len(block) == 0x50
    return bytes(block)
