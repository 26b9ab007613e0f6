#!/usr/bin/env python3
"""Turns the raw results that scripts/bench gathered into one Markdown table.

usage: bench/report.py RESULTS_DIR BUILD_DIR

RESULTS_DIR holds the Google Benchmark JSON files (<name>.json) and the JSON
objects printed by the measure_*.sh scripts (idle-music.json,
idle-silence.json, window-idle-music.json, input-eof.json, headless-run.json) and by
lucidawn_bench_slow_link (slow-link.json, slow-link-palette.json). KB is 1000 bytes, MB/s
10^6 bytes a second.
"""

import json
import os
import platform
import subprocess
import sys


def load(results, name):
    path = os.path.join(results, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


class Benchmarks:
    """One Google Benchmark JSON file, looked up by run name."""

    def __init__(self, data):
        self.context = data["context"] if data else {}
        self.runs = {}
        for run in data["benchmarks"] if data else []:
            if run.get("run_type", "iteration") == "iteration":
                self.runs[run["run_name"]] = run

    def get(self, name):
        run = self.runs.get(name)
        if run is None or run.get("error_occurred"):
            return None
        return run


SCALE_TO_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def time_ns(run):
    return run["real_time"] * SCALE_TO_NS[run["time_unit"]]


def fmt_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.1f} ms" if ns < 1e7 else f"{ns / 1e6:.0f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} µs" if ns < 1e5 else f"{ns / 1e3:.0f} µs"
    return f"{ns:.0f} ns"


def fmt_bytes(n):
    if n >= 1e6:
        return f"{n / 1e6:.2f} MB"
    if n >= 1e4:
        return f"{n / 1e3:.0f} KB"
    if n >= 1e3:
        return f"{n / 1e3:.1f} KB"
    return f"{n:.0f} B"


def fmt_rate(run):
    return f"{run['bytes_per_second'] / 1e6:.0f} MB/s"


MISSING = "not measured"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, what, figure, command):
        self.rows.append((what, figure if figure else MISSING, command))

    def markdown(self):
        lines = ["| What | Figure | Command |", "|---|---|---|"]
        for what, figure, command in self.rows:
            lines.append(f"| {what} | {figure} | `{command}` |")
        return "\n".join(lines)


def interpreter_rows(table, gallery, corpus, bench):
    for data, what, command in (
        (gallery, "the issue's pictures", f"{bench}/lucidawn_bench_gallery"),
        (corpus, "corpus pictures", f"LUCIDAWN_PICS_DAT=none {bench}/lucidawn_bench_gallery"),
    ):
        ours, theirs = data.get("BM_DrawBody"), data.get("BM_LibvtermSameBytes")
        if ours is None or theirs is None:
            table.add(f"ANSI interpreter, {what}", None, command)
            continue
        size = ours.get("label", "").rsplit(", ", 1)[-1].replace(" bytes", "")
        size = fmt_bytes(int(size)) if size.isdigit() else "?"
        table.add(f"ANSI interpreter, {what} ({size})",
                  f"{fmt_rate(ours)} (libvterm on the same bytes: {fmt_rate(theirs)})", command)


def terminal_rows(table, terminal, bench):
    command = f"{bench}/lucidawn_bench_terminal"
    for what, name in (
        ("Terminal frame after a fade step (busy screen, every cell a new colour; every colour "
         "but black one step dimmer)", "BM_FullRepaintAfterPaletteChange"),
        ("Terminal frame, one row changed (80 glyphs, each with colours of its own)",
         "BM_OneRowChanged"),
    ):
        parts = []
        for suffix, mode in (("_Truecolor", "24-bit"), ("_256", "256 colours"),
                             ("_Palette", "the terminal's 16 colours set to the DAC's")):
            run = terminal.get(name + suffix)
            if run:
                parts.append(f"{fmt_bytes(run['bytes_per_frame'])}, "
                             f"{fmt_time(time_ns(run))} ({mode})")
        table.add(what, "; ".join(parts), command)


def raster_rows(table, raster, bench):
    parts = []
    for what, name in (("blink lit", "BM_RasterFullFrame"),
                       ("blink dark", "BM_RasterFullFrame_BlinkDark")):
        run = raster.get(name)
        if run:
            parts.append(f"{fmt_time(time_ns(run))}, "
                         f"{run['items_per_second'] / 1e6:.0f} Mpixels/s ({what})")
    table.add("VGA raster, a whole 720×400 frame of a busy screen (what the window draws after "
              "a change, the PNG writer once)", "; ".join(parts), f"{bench}/lucidawn_bench_raster")


def article_rows(table, articles, frontend, bench):
    run = articles.get("BM_PagePassDown")
    table.add("Article viewer, one Down in a 250-line article (the passes, no terminal)",
              fmt_time(time_ns(run)) if run else None, f"{bench}/lucidawn_bench_articles")
    parts = []
    for mode, name in (("24-bit", "0"), ("256 colours", "1")):
        run = frontend.get(f"BM_ArticleDown/mode:{name}/manual_time")
        if run:
            parts.append(f"{run['frames_per_down']:.0f} frame, "
                         f"{fmt_bytes(run['bytes_per_down'])}, {fmt_time(time_ns(run))} ({mode})")
    table.add("Terminal output of one Down in a 250-line article", "; ".join(parts),
              f"{bench}/lucidawn_bench_frontend --benchmark_filter=ArticleDown")


def gallery_rows(table, frontend, bench):
    parts = []
    rows = None
    for mode, name in (("24-bit", "0"), ("256 colours", "1")):
        run = frontend.get(f"BM_GalleryPageDown/mode:{name}/manual_time")
        if run:
            rows = run["picture_rows"]
            parts.append(f"{run['frames_per_pgdn']:.0f} frames, "
                         f"{fmt_bytes(run['bytes_per_pgdn'])}, {fmt_time(time_ns(run))} ({mode})")
    picture = f" ({rows:.0f}-row picture of the issue)" if rows else ""
    table.add(f"Terminal output of one animated PgDn in the gallery{picture}", "; ".join(parts),
              f"{bench}/lucidawn_bench_frontend --benchmark_filter=GalleryPageDown")


def fade_rows(table, frontend, bench):
    command = f"{bench}/lucidawn_bench_frontend --benchmark_filter=Fade"
    for direction, flag in (("fade_out", "0"), ("fade_in", "1")):
        parts = []
        frame_bytes = None
        for step in (5, 10, 20):
            run = frontend.get(f"BM_Fade/step_ms:{step}/in:{flag}/mode:0/"
                               "iterations:3/manual_time")
            if run:
                parts.append(f"{step} ms: {time_ns(run) / 1e6:.1f} ms for "
                             f"{run['nominal_ms']:.0f} ({run['drift_ms']:+.1f})")
                frame_bytes = run["bytes_per_fade"]
                frames = run["frames_per_fade"]
        if frame_bytes is not None:
            parts.append(f"{frames:.0f} frames, {fmt_bytes(frame_bytes)} a fade (24-bit)")
        table.add(f"{direction}, real length against 63 × step (drift), main menu screen",
                  "; ".join(parts), command)
    run = frontend.get("BM_Fade/step_ms:20/in:0/mode:1/iterations:3/manual_time")
    if run:
        table.add("fade_out(20) in 256 colours",
                  f"{time_ns(run) / 1e6:.1f} ms ({run['drift_ms']:+.1f}), "
                  f"{fmt_bytes(run['bytes_per_fade'])} a fade", command)


def music_rows(table, music, bench):
    parts = []
    for what, name in (
        ("issue tune 1, MOD", "BM_MixMinuteIssueTune1"),
        ("issue tune 2, S3M", "BM_MixMinuteIssueTune2"),
        ("corpus MOD", "BM_MixMinuteCorpusMod"),
        ("synthetic 4 channels", "BM_MixMinuteSynthetic/4"),
        ("synthetic 32 channels", "BM_MixMinuteSynthetic/32"),
    ):
        run = music.get(name)
        if run:
            parts.append(f"{fmt_time(time_ns(run))} ({what})")
    table.add("Mixing one minute of 44.1 kHz 16-bit stereo", "; ".join(parts),
              f"{bench}/lucidawn_bench_music")


def idle_rows(table, music, silence, build):
    for data, what, tune in ((music, "tune 1 playing", "music"),
                             (silence, "silence", "silence")):
        command = f"bench/measure_idle.sh {build} issue {tune}"
        if data is None:
            table.add(f"CPU while idle at the main menu, {what}", None, command)
            continue
        figure = (f"{data['cpu_percent']:.2f} % ({data['cpu_s']:.2f} s in {data['seconds']} s, "
                  f"{data['threads']} thread{'s' if data['threads'] != 1 else ''}, "
                  f"{data['wakeups_per_s']:.1f} wake-ups/s of the main thread; "
                  f"audio driver {data['driver']})")
        table.add(f"CPU while idle at the main menu, {what}", figure, command)
    if music is not None:
        table.add("Peak memory (VmHWM) of the terminal frontend at the main menu, tune 1 playing",
                  f"{music['vm_hwm_kb'] / 1000:.1f} MB",
                  f"bench/measure_idle.sh {build} issue music")


def slow_link_rows(table, data, build, palette=False):
    command = f"{build}/bench/lucidawn_bench_slow_link (scripts/bench gives its arguments)"
    kind = ", a terminal that reports its palette" if palette else ""
    if data is None:
        table.add(f"Over a slow link{kind}", None, command)
        return
    for run in data["rates"]:
        rate = f"{run['rate'] / 1000:.0f} KB/s" if run["rate"] else "unlimited"
        rate += kind
        table.add(f"Over a slow link ({rate}): start to the faded-in tune menu, real time against "
                  "the program's clock; bytes",
                  f"{run['tune_menu_ms'] / 1000:.2f} s for {data['start_ms'] / 1000:.2f} s; "
                  f"{fmt_bytes(run['tune_menu_bytes'])}", command)
        table.add(f"Over a slow link ({rate}): Enter at the main menu to the faded-in "
                  "introduction (a fade out and a fade in)",
                  f"{run['viewer_ms'] / 1000:.2f} s for {data['open_ms'] / 1000:.2f} s; "
                  f"{fmt_bytes(run['viewer_bytes'])}", command)
        table.add(f"Over a slow link ({rate}): Down held in the article viewer (30 a second), "
                  f"key to the first byte of the frame that shows it ({run['keys']} keys)",
                  f"median {run['key_latency_median_ms']} ms, 99th percentile "
                  f"{run['key_latency_p99_ms']} ms", command)


def window_idle_row(table, data, build):
    command = f"bench/measure_window_idle.sh {build} issue music"
    figure = None
    if data is not None:
        figure = (f"{data['cpu_percent']:.2f} % ({data['cpu_s']:.2f} s in {data['seconds']} s, "
                  f"{data['wakeups_per_s']:.1f} wake-ups/s of the main thread; X server "
                  f"{data['x_server_cpu_percent']:.2f} %; peak memory {data['vm_hwm_kb'] / 1000:.0f} MB)")
    table.add("CPU while idle at the main menu in the window (Xvfb), tune 1 playing", figure,
              command)


def input_eof_row(table, data, build):
    command = f"bench/measure_input_eof.sh {build} issue"
    figure = None
    if data is not None:
        figure = f"{data['cpu_percent']:.2f} % ({data['cpu_s']:.2f} s in {data['seconds']} s)"
    table.add("CPU with standard input at end of file (`lucidawn </dev/null`: banner, fade, "
              "then waiting at the tune menu)", figure, command)


def headless_row(table, run, build):
    command = f"bench/measure_headless_run.sh {build} issue"
    if run is None:
        table.add("Peak memory (max RSS) of a whole headless run through the issue", None, command)
        return
    table.add("Peak memory (max RSS) of a whole headless run through the issue "
              f"({run['article_file_opens']} article and {run['picture_file_opens']} picture "
              "file opens)",
              f"{run['max_rss_kb'] / 1000:.1f} MB ({run['virtual_ms'] / 1000:.0f} s of virtual "
              f"time in {run['elapsed_s']} s, {run['end']})", command)


def machine_line(build, context):
    compiler, build_type = "?", "?"
    cache = os.path.join(build, "CMakeCache.txt")
    if os.path.exists(cache):
        with open(cache) as f:
            for line in f:
                if line.startswith("CMAKE_CXX_COMPILER:"):
                    path = line.split("=", 1)[1].strip()
                    version = subprocess.run([path, "--version"], capture_output=True, text=True)
                    compiler = version.stdout.splitlines()[0] if version.stdout else path
                elif line.startswith("CMAKE_BUILD_TYPE:"):
                    build_type = line.split("=", 1)[1].strip()
    cpus = context.get("num_cpus", "?")
    date = context.get("date", "?")[:10]
    load = context.get("load_avg", [])
    load = f", load average {load[0]:.1f} when the benchmarks started" if load else ""
    return (f"Measured {date} on {platform.machine()} with {cpus} CPUs "
            f"({context.get('mhz_per_cpu', '?')} MHz){load}; {build_type}, {compiler}.")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    results, build = sys.argv[1], sys.argv[2]
    bench = os.path.join(build, "bench")
    gallery = Benchmarks(load(results, "gallery"))
    table = Table()
    terminal_rows(table, Benchmarks(load(results, "terminal")), bench)
    raster_rows(table, Benchmarks(load(results, "raster")), bench)
    frontend = Benchmarks(load(results, "frontend"))
    fade_rows(table, frontend, bench)
    article_rows(table, Benchmarks(load(results, "articles")), frontend, bench)
    gallery_rows(table, frontend, bench)
    interpreter_rows(table, gallery, Benchmarks(load(results, "gallery-corpus")), bench)
    music_rows(table, Benchmarks(load(results, "music")), bench)
    idle_rows(table, load(results, "idle-music"), load(results, "idle-silence"), build)
    window_idle_row(table, load(results, "window-idle-music"), build)
    slow_link_rows(table, load(results, "slow-link"), build)
    slow_link_rows(table, load(results, "slow-link-palette"), build, palette=True)
    input_eof_row(table, load(results, "input-eof"), build)
    headless_row(table, load(results, "headless-run"), build)
    print(machine_line(build, gallery.context or frontend.context))
    print()
    print(table.markdown())


if __name__ == "__main__":
    main()
