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

exe=$(realpath "$1/lucidawn")
issue=$(realpath "$2")
tune=$3
seconds=${4:-30}
driver=${SDL_AUDIODRIVER:-dummy}

case $tune in
  music) pick=(Down Return) tokens="down enter" ;; # the first key moves the bar unseen, to tune 1
  silence) pick=(Down Down Down Return) tokens="down down down enter" ;; # line 3
  *) echo "measure_window_idle.sh: music or silence, not $tune" >&2; exit 2 ;;
esac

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

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)

start_ticks=$(ticks "$pid")
start_x=$(ticks "$xpid")
start_switches=$(switches)
sleep "$seconds"
end_ticks=$(ticks "$pid")
end_x=$(ticks "$xpid")
end_switches=$(switches)
threads=$(ls "/proc/$pid/task" | wc -l)

awk -v t=$((end_ticks - start_ticks)) -v x=$((end_x - start_x)) \
  -v w=$((end_switches - start_switches)) -v hz="$hz" -v s="$seconds" -v d="$driver" \
  -v tune="$tune" -v threads="$threads" -v hwm="$(status_kb VmHWM)" -v rss="$(status_kb VmRSS)" \
  'BEGIN {
     printf "{\"where\": \"main menu, window\", \"tune\": \"%s\", \"driver\": \"%s\", \"seconds\": %d, ", tune, d, s
     printf "\"cpu_s\": %.2f, \"cpu_percent\": %.3f, \"x_server_cpu_percent\": %.3f, ", t / hz, 100 * t / hz / s, 100 * x / hz / s
     printf "\"wakeups_per_s\": %.1f, \"threads\": %d, \"vm_hwm_kb\": %d, \"vm_rss_kb\": %d}\n", w / s, threads, hwm, rss
   }'
