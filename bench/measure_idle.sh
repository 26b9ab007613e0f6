#!/usr/bin/env bash
# What lucidawn costs while it waits at the main menu: CPU time, wake-ups of
# its main thread and memory. Runs it in a private 80x25 tmux pane, picks a
# tune (or silence), passes the title screen, then reads /proc at the start
# and end of a window of SECONDS.
#
# usage: bench/measure_idle.sh BUILD_DIR ISSUE_DIR music|silence [SECONDS]
# Prints one JSON object. SDL_AUDIODRIVER defaults to dummy (real-time mixing
# into nothing); set it to alsa or pulseaudio to include the sound server's
# share of the process.
set -euo pipefail

exe=$(realpath "$1/lucidawn")
issue=$(realpath "$2")
tune=$3
seconds=${4:-30}
driver=${SDL_AUDIODRIVER:-dummy}
server=lucidawn-idle-$$

case $tune in
  music) pick=(Down Enter) ;;               # the first key moves the bar unseen, to tune 1
  silence) pick=(Down Down Down Enter) ;;   # line 3
  *) echo "measure_idle.sh: music or silence, not $tune" >&2; exit 2 ;;
esac

tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 -c "$issue" \
  "SDL_AUDIODRIVER=$driver '$exe' 2>/dev/null; exec sleep 600"
trap 'tmux -L "$server" kill-server 2>/dev/null' EXIT

# Waits until the pane shows text (whatever the palette: the text is there
# while a fade runs).
wait_for() {
  for _ in $(seq 300); do
    tmux -L "$server" capture-pane -p | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "measure_idle.sh: \"$1\" never appeared" >&2
  exit 1
}

wait_for "select a k-spammy tune"
for key in "${pick[@]}"; do
  tmux -L "$server" send-keys "$key"
  sleep 0.3
done
sleep 3 # the fade out and the title screen's fade in
tmux -L "$server" send-keys x
wait_for "art gallery"
sleep 2 # the main menu's fade in, and the first blink phases

pane=$(tmux -L "$server" display-message -p '#{pane_pid}')
pid=$(pgrep -P "$pane" -x lucidawn)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)

start_ticks=$(ticks)
start_switches=$(switches)
sleep "$seconds"
end_ticks=$(ticks)
end_switches=$(switches)
# Two threads when a tune plays: the program's and SDL's audio thread.
threads=$(ls "/proc/$pid/task" | wc -l)

awk -v t=$((end_ticks - start_ticks)) -v w=$((end_switches - start_switches)) -v hz="$hz" \
  -v s="$seconds" -v d="$driver" -v tune="$tune" -v threads="$threads" \
  -v hwm="$(status_kb VmHWM)" -v rss="$(status_kb VmRSS)" \
  'BEGIN {
     printf "{\"where\": \"main menu\", \"tune\": \"%s\", \"driver\": \"%s\", \"seconds\": %d, ", tune, d, s
     printf "\"cpu_s\": %.2f, \"cpu_percent\": %.3f, \"wakeups_per_s\": %.1f, ", t / hz, 100 * t / hz / s, w / s
     printf "\"threads\": %d, \"vm_hwm_kb\": %d, \"vm_rss_kb\": %d}\n", threads, hwm, rss
   }'
