"""The two bundled tunes are standard modules that play for over a minute."""

import os
import unittest

import tools_paths
from module_reader import read_mod, read_s3m, song_seconds

import make_tunes
from tune_formats import write_s3m


def read(name):
    with open(os.path.join(tools_paths.ISSUE, name), "rb") as f:
        return f.read()


class TuneFiles(unittest.TestCase):
    def test_first_tune_is_a_four_channel_mod(self):
        m = read_mod(read("MUSIC_1.DAT"))
        self.assertEqual(m.kind, "M.K.")
        self.assertEqual(m.channels, 4)
        self.assertEqual(m.title, "first light")
        self.assertIn("by vektor", m.sample_names)

    def test_second_tune_is_an_s3m(self):
        data = read("MUSIC_2.DAT")
        self.assertEqual(data[44:48], b"SCRM")
        m = read_s3m(data)
        self.assertEqual(m.title, "amber phosphor")
        self.assertEqual(m.channels, 10)
        self.assertIn("by vektor", m.sample_names)

    def test_each_tune_plays_a_minute_before_it_loops(self):
        for name, reader in (("MUSIC_1.DAT", read_mod), ("MUSIC_2.DAT", read_s3m)):
            with self.subTest(name=name):
                seconds = song_seconds(reader(read(name)))
                self.assertGreaterEqual(seconds, 60.0)
                self.assertLess(seconds, 300.0)

    def test_the_reader_recognises_both_from_their_first_bytes(self):
        # The reader tries S3M at offset 44, then the MOD tags at 1080.
        self.assertNotEqual(read("MUSIC_1.DAT")[44:48], b"SCRM")
        self.assertEqual(read("MUSIC_1.DAT")[1080:1084], b"M.K.")

    def test_committed_tunes_are_what_the_generator_writes(self):
        for name, data in make_tunes.build_tunes().items():
            with self.subTest(name=name):
                self.assertEqual(read(name), data, f"{name} is stale: run tools/make_tunes.py")


class OplTune(unittest.TestCase):
    """The replay tests' S3M whose every voice is an AdLib (OPL2) instrument."""

    PATH = os.path.join(tools_paths.TOP, "tests", "music", "fixtures", "opl_glow.s3m")

    def test_committed_fixture_is_what_the_generator_writes(self):
        with open(self.PATH, "rb") as f:
            data = f.read()
        self.assertEqual(data, write_s3m(make_tunes.opl_glow()), "stale: run tools/make_tunes.py --opl-tune")

    def test_only_adlib_voices_on_adlib_channels(self):
        m = read_s3m(write_s3m(make_tunes.opl_glow()))
        self.assertEqual((m.channels, m.adlib_channels), (2, 2))
        self.assertEqual(m.instrument_types, [2, 2])
        self.assertGreater(song_seconds(m), 5.0)

    def test_a_song_mixing_samples_and_voices_keeps_the_samples_in_place(self):
        song = make_tunes.amber_phosphor()
        song.samples = song.samples[:1] + [make_tunes.OPL_ORGAN] + song.samples[1:]
        song.adlib = (9,)
        m = read_s3m(write_s3m(song))  # checks every sample's bounds
        self.assertEqual(m.instrument_types[:3], [1, 2, 1])
        self.assertEqual(m.adlib_channels, 1)


class SongLength(unittest.TestCase):
    def test_length_follows_speed_and_tempo_changes(self):
        from module_reader import Module

        m = Module()
        m.orders = [0, 0]
        row = [[] for _ in range(64)]
        m.rows = [[[("speed", 3)]] + row[1:], row]
        m.speed, m.tempo = 6, 125
        # 64 rows at speed 3 then 64 rows at speed 3 (speed carries on), 125 bpm
        self.assertAlmostEqual(song_seconds(m), 128 * 3 * 2.5 / 125)


if __name__ == "__main__":
    unittest.main()
