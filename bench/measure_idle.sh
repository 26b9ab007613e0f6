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

# shellcheck source=SCRIPTDIR/idle_common.sh
source "$(dirname "$0")/idle_common.sh"
server=lucidawn-idle-$$
pick=()
for _ in $(seq "$downs"); do pick+=(Down); done
pick+=(Enter)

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
# Two threads when a tune plays: the program's and SDL's audio thread.
idle_measure
idle_json "main menu"
