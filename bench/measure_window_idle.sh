#!/usr/bin/env bash
# What the window edition costs while it waits at the main menu: CPU time of
# the program and of the X server, wake-ups of the program's main thread and
# memory. Runs lucidawn --window on a private Xvfb, picks a tune (or
# silence), passes the title screen, then reads /proc at the start and end of
# a window of SECONDS.
#
# usage: bench/measure_window_idle.sh BUILD_DIR ISSUE_DIR music|silence [SECONDS]
# Prints one JSON object. SDL_AUDIODRIVER defaults to dummy (real-time mixing
# into nothing).
set -euo pipefail

# shellcheck source=SCRIPTDIR/idle_common.sh
source "$(dirname "$0")/idle_common.sh"
pick=() tokens=""
for _ in $(seq "$downs"); do pick+=(Down) tokens+="down "; done
pick+=(Return) tokens+="enter"

tmp=$(mktemp -d)
xpid= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb writes its display number once it takes clients.
Xvfb -displayfd 5 -screen 0 1920x1200x24 -nolisten tcp 5>"$tmp/display" 2>/dev/null &
xpid=$!
for _ in $(seq 600); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$tmp/display")

(cd "$issue" && SDL_AUDIODRIVER=$driver exec "$exe" --window >/dev/null 2>&1) &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1)

# Waits until the window (at 2x) shows what lucidawn-headless --png draws
# after the keys KEYS: the screen has been reached and its fade has ended.
# Keys typed during a fade would be dropped.
wait_for_screen() {
  (cd "$issue" && "$(dirname "$exe")/lucidawn-headless" --keys "$1" --png "$tmp/expected.png") \
    >/dev/null 2>&1
  for _ in $(seq 600); do
    import -window "$window" png:- 2>/dev/null | convert - -sample 50% "$tmp/shot.png" 2>/dev/null
    [ "$(compare -metric AE "$tmp/shot.png" "$tmp/expected.png" null: 2>&1)" = 0 ] && return 0
    sleep 0.2
  done
  echo "measure_window_idle.sh: the screen after \"$1\" never showed" >&2
  exit 1
}

wait_for_screen ""
for key in "${pick[@]}"; do
  xdotool key --window "$window" "$key"
done
wait_for_screen "$tokens"
xdotool key --window "$window" x
wait_for_screen "$tokens x"

idle_measure "$xpid"
idle_json "main menu, window" x_server
