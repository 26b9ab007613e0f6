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

server=lucidawn-eof-$$

# Standard output must be a terminal: a private 80x25 tmux pane.
tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 -c "$issue" \
  "SDL_AUDIODRIVER=dummy '$exe' </dev/null 2>/dev/null; exec sleep 600"
trap 'tmux -L "$server" kill-server 2>/dev/null' EXIT

pane=$(tmux -L "$server" display-message -p '#{pane_pid}')
pid=
for _ in $(seq 50); do
  pid=$(pgrep -P "$pane" -x lucidawn || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "measure_input_eof.sh: lucidawn did not start" >&2; exit 1; }

sleep "$seconds"
ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
hz=$(getconf CLK_TCK)
awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "{\"seconds\": %d, \"cpu_s\": %.2f, \"cpu_percent\": %.2f}\n", s, t / hz, 100 * t / hz / s
}'
