"""Reads ProTracker MOD and Scream Tracker 3 S3M files far enough to check
them: header fields, sample bounds, and how long the song plays before it
loops, walked row by row with its speed and tempo changes."""

import struct

MOD_EFFECTS = {0xF: "speed_or_tempo", 0xB: "jump", 0xD: "break"}


class Module:
    def __init__(self):
        self.kind = ""
        self.title = ""
        self.channels = 0
        self.adlib_channels = 0  # S3M: of channels, those played by AdLib voices
        self.instrument_types = []  # S3M: 1 sample, 2 AdLib melody
        self.sample_names = []
        self.orders = []
        self.rows = []  # per order: list of rows, each a list of (effect, param)
        self.speed = 6
        self.tempo = 125


def read_mod(data):
    m = Module()
    m.kind = data[1080:1084].decode("latin-1")
    m.title = data[:20].rstrip(b"\0").decode("latin-1")
    m.channels = 4
    total_samples = 0
    for i in range(31):
        h = data[20 + 30 * i : 50 + 30 * i]
        m.sample_names.append(h[:22].rstrip(b"\0").decode("latin-1"))
        words, _, volume, loop_start, loop_words = struct.unpack(">HBBHH", h[22:30])
        assert volume <= 64, f"sample {i + 1} volume {volume}"
        if words:
            assert loop_words <= 1 or loop_start + loop_words <= words, f"sample {i + 1} loop past its end"
        total_samples += 2 * words
    length = data[950]
    m.orders = list(data[952 : 952 + length])
    patterns = max(data[952:1080]) + 1
    assert len(data) == 1084 + patterns * 1024 + total_samples, "file size does not add up"
    for p in m.orders:
        base = 1084 + p * 1024
        rows = []
        for r in range(64):
            row = []
            for c in range(4):
                at = base + (r * 4 + c) * 4
                effect, param = data[at + 2] & 0xF, data[at + 3]
                if effect in MOD_EFFECTS:
                    row.append((MOD_EFFECTS[effect], param))
            rows.append(row)
        m.rows.append(rows)
    return m


def read_s3m(data):
    m = Module()
    m.kind = data[44:48].decode("latin-1")
    assert data[0x1C] == 0x1A and data[0x1D] == 16, "not a ST3 module header"
    m.title = data[:28].rstrip(b"\0").decode("latin-1")
    ord_num, ins_num, pat_num = struct.unpack("<HHH", data[0x20:0x26])
    m.speed, m.tempo = data[0x31], data[0x32]
    # 0-15 sample channels, 16-24 AdLib melody channels, 255 unused
    m.channels = sum(1 for b in data[0x40:0x60] if b < 25)
    m.adlib_channels = sum(1 for b in data[0x40:0x60] if 16 <= b < 25)
    orders = list(data[0x60 : 0x60 + ord_num])
    m.orders = [o for o in orders[: orders.index(255)] if o != 254] if 255 in orders else orders
    para = 0x60 + ord_num
    ins_ptrs = struct.unpack(f"<{ins_num}H", data[para : para + 2 * ins_num])
    pat_ptrs = struct.unpack(f"<{pat_num}H", data[para + 2 * ins_num : para + 2 * (ins_num + pat_num)])
    for ptr in ins_ptrs:
        h = data[ptr * 16 : ptr * 16 + 0x50]
        m.sample_names.append(h[0x30:0x4C].rstrip(b"\0").decode("latin-1"))
        m.instrument_types.append(h[0])
        if h[0] == 2:
            assert h[0x4C:0x50] == b"SCRI", "AdLib instrument without SCRI"
            assert h[0x1C] <= 64
        if h[0] == 1:
            assert h[0x4C:0x50] == b"SCRS", "sample header without SCRS"
            seg = (h[0x0D] << 16) | struct.unpack("<H", h[0x0E:0x10])[0]
            length, loop_begin, loop_end = struct.unpack("<III", h[0x10:0x1C])
            assert seg * 16 + length <= len(data), "sample data past the end of the file"
            assert not h[0x1F] & 1 or loop_begin < loop_end <= length, "sample loop out of bounds"
            assert h[0x1C] <= 64
    patterns = []
    for ptr in pat_ptrs:
        pos = ptr * 16 + 2
        rows = []
        for _ in range(64):
            row = []
            while True:
                what = data[pos]
                pos += 1
                if what == 0:
                    break
                assert (what & 31) < m.channels, "event on a channel that is switched off"
                if what & 0x20:
                    pos += 2
                if what & 0x40:
                    pos += 1
                if what & 0x80:
                    cmd, info = data[pos], data[pos + 1]
                    pos += 2
                    name = {1: "speed", 20: "tempo", 2: "jump", 3: "break"}.get(cmd)
                    if name:
                        row.append((name, info))
            rows.append(row)
        patterns.append(rows)
    m.rows = [patterns[o] for o in m.orders]
    return m


def song_seconds(m):
    """Plays through the order list once, following jumps and breaks, and
    stops at the first order it has already visited (the loop point)."""
    speed, tempo = m.speed, m.tempo
    seconds = 0.0
    order, row = 0, 0
    seen = set()
    while order < len(m.orders) and (order, row) not in seen:
        seen.add((order, row))
        jump = None
        for name, value in m.rows[order][row]:
            if name == "speed_or_tempo":
                if value == 0:
                    return seconds
                if value < 32:
                    speed = value
                else:
                    tempo = value
            elif name == "speed" and value:
                speed = value
            elif name == "tempo" and value >= 32:
                tempo = value
            elif name == "jump":
                jump = (value, 0)
            elif name == "break":
                jump = (order + 1, (value >> 4) * 10 + (value & 15))
        seconds += speed * 2.5 / tempo
        if jump:
            order, row = jump
        else:
            row += 1
            if row == 64:
                order, row = order + 1, 0
    return seconds
