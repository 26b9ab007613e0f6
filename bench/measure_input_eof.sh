#!/usr/bin/env bash
# CPU time lucidawn uses while its standard input is at end of file
# (lucidawn </dev/null): through the banner's pauses and the fade, then
# waiting at the tune menu for a key that cannot come. A frontend that polls
# the ended input again and again spins at full speed here.
#
# usage: bench/measure_input_eof.sh BUILD_DIR ISSUE_DIR [SECONDS]
# Prints one JSON object.
set -euo pipefail

exe=$(realpath "$1/lucidawn")
issue=$(realpath "$2")
seconds=${3:-10}

cd "$issue"
SDL_AUDIODRIVER=dummy "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

sleep "$seconds"
ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
hz=$(getconf CLK_TCK)
awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "{\"seconds\": %d, \"cpu_s\": %.2f, \"cpu_percent\": %.2f}\n", s, t / hz, 100 * t / hz / s
}'
