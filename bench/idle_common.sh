# shellcheck shell=bash
# Sourced by bench/measure_idle.sh and bench/measure_window_idle.sh, which
# take the same arguments: BUILD_DIR ISSUE_DIR music|silence [SECONDS].
# Sets exe (the build's lucidawn), issue, tune, seconds, driver (the SDL audio
# driver, dummy unless SDL_AUDIODRIVER names one) and downs, the Down presses
# that put the tune menu's bar on the tune; idle_measure and idle_json read
# /proc while the program ($pid) waits and print the result.

exe=$(realpath "$1/lucidawn")
issue=$(realpath "$2")
tune=$3
seconds=${4:-30}
driver=${SDL_AUDIODRIVER:-dummy}

case $tune in
  music) downs=1 ;;   # the first key moves the bar unseen, to tune 1
  silence) downs=3 ;; # line 3
  *) echo "$(basename "$0"): music or silence, not $tune" >&2; exit 2 ;;
esac

idle_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
idle_switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
idle_status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }

# Reads /proc at the start and end of a window of $seconds: the CPU ticks of
# $pid (and of the process OTHER_PID when given), the voluntary context
# switches of its main thread (its wake-ups) and, at the end, its threads.
# usage: idle_measure [OTHER_PID]
idle_measure() {
  local start_ticks start_other=0 start_switches
  start_ticks=$(idle_ticks "$pid")
  if [ -n "${1:-}" ]; then start_other=$(idle_ticks "$1"); fi
  start_switches=$(idle_switches)
  sleep "$seconds"
  idle_cpu_ticks=$(($(idle_ticks "$pid") - start_ticks))
  idle_other_ticks=0
  if [ -n "${1:-}" ]; then idle_other_ticks=$(($(idle_ticks "$1") - start_other)); fi
  idle_wakeups=$(($(idle_switches) - start_switches))
  idle_threads=$(ls "/proc/$pid/task" | wc -l)
}

# Prints what idle_measure read as one JSON object; with OTHER, the second
# process's CPU as "OTHER_cpu_percent".
# usage: idle_json WHERE [OTHER]
idle_json() {
  awk -v where="$1" -v other="${2:-}" -v t="$idle_cpu_ticks" -v x="$idle_other_ticks" \
    -v w="$idle_wakeups" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v d="$driver" \
    -v tune="$tune" -v threads="$idle_threads" -v hwm="$(idle_status_kb VmHWM)" \
    -v rss="$(idle_status_kb VmRSS)" \
    'BEGIN {
       printf "{\"where\": \"%s\", \"tune\": \"%s\", \"driver\": \"%s\", \"seconds\": %d, ", where, tune, d, s
       printf "\"cpu_s\": %.2f, \"cpu_percent\": %.3f, ", t / hz, 100 * t / hz / s
       if (other != "") printf "\"%s_cpu_percent\": %.3f, ", other, 100 * x / hz / s
       printf "\"wakeups_per_s\": %.1f, \"threads\": %d, \"vm_hwm_kb\": %d, \"vm_rss_kb\": %d}\n", w / s, threads, hwm, rss
     }'
}
