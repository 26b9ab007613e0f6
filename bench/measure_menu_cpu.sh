#!/usr/bin/env bash
# CPU time lucidawn uses while it waits at the title screen with tune 1
# playing: runs it in a private tmux pane, picks the tune, then reads the
# process's user and system time from /proc at the start and end of a window.
#
# usage: bench/measure_menu_cpu.sh BUILD_DIR ISSUE_DIR [SECONDS]
# SDL_AUDIODRIVER defaults to dummy (real-time mixing into nothing); set it to
# alsa or pulseaudio to include the sound server's share of the process.
set -euo pipefail

exe=$(realpath "$1/lucidawn")
issue=$(realpath "$2")
seconds=${3:-60}
driver=${SDL_AUDIODRIVER:-dummy}
server=lucidawn-cpu-$$

tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 -c "$issue" \
  "SDL_AUDIODRIVER=$driver '$exe' 2>/dev/null; exec sleep 600"
trap 'tmux -L "$server" kill-server' EXIT

sleep 6 # the banner's pauses and the fade to the tune menu
# The first key moves the selection unseen (to line 1); Enter then picks it.
tmux -L "$server" send-keys Down
sleep 0.5
tmux -L "$server" send-keys Enter
sleep 4 # fade out, title screen fades in; now waiting for a key

pane=$(tmux -L "$server" display-message -p '#{pane_pid}')
pid=$(pgrep -P "$pane" -x lucidawn)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
# Two threads when the tune plays: the program's and SDL's audio thread.
echo "threads: $(ls "/proc/$pid/task" | wc -l)"

start=$(ticks)
sleep "$seconds"
end=$(ticks)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" -v d="$driver" \
  'BEGIN { printf "%s: %.2f s of CPU in %d s at the title screen (%.2f%%)\n", d, t / hz, s, 100 * t / hz / s }'
