#!/usr/bin/env bash
# Start-up time and the lobby's memory of the real game, run as a player runs it: the Release
# binary in a 1080 x 1920 window (under Xvfb when there is no display, so the GL driver is
# llvmpipe), sound through SDL's dummy driver (the mixer runs, nothing reaches a speaker).
#
#   bench/startup-memory.sh [BUILD_DIR] [RUNS] [CORES...]
#
# BUILD_DIR defaults to build/release, RUNS to 3, CORES to "4 2": each run is pinned with taskset
# to that many cores (the first ones). For each core count it prints the median of the runs:
#   first frame  - from exec to the first frame on screen (the game writes its state right after
#                  the first swap; the state's own cost, measured by writing it twice, is taken off)
#   lobby RSS    - resident memory once the lobby of a returning player is up (and its peak so far)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
runs=${2:-3}
shift $(( $# >= 2 ? 2 : $# )) || true
cores=("$@")
[ ${#cores[@]} -gt 0 ] || cores=(4 2)
game=$build/bin/shardlands
[ -x "$game" ] || { echo "no game at $game (build the release preset first)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" "$runs" "${cores[@]}"
fi
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A returning player on the first land with six stages solved (as bench/LobbyBench.cpp).
player() {
  local stages="" i
  for i in 1 2 3 4 5 6; do stages+="${stages:+,}\"$i\":{\"id\":$i,\"pc\":30,\"pt\":8,\"st\":3}"; done
  printf 'player {"userInfo":{"coin":75},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{%s}}}\n' "$stages"
}

mtime() { stat -c '%.9Y' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# first_frame CORES: "WALL CPU": seconds from exec to the first frame on screen, and the CPU
# seconds (user and system, every thread, the GL driver's included) of the whole run, which quits
# right after that frame. On a busy machine the CPU figure is the steadier one.
first_frame() {
  local n=$1 dir=$work/first-$RANDOM
  mkdir -p "$dir"
  { player; printf 'frames 1\nstate %s/a.json\nstate %s/b.json\nquit\n' "$dir" "$dir"; } > "$dir/script.txt"
  local t0=$EPOCHREALTIME cpu
  cpu=$( { TIMEFORMAT='%3U %3S'; time taskset -c "0-$((n - 1))" "$game" --size 1080x1920 --lang En --data-dir "$dir/data" \
           --script "$dir/script.txt" > "$dir/log" 2>&1; } 2>&1 ) \
    || { echo "the game failed; the end of its log:" >&2; tail -20 "$dir/log" >&2; exit 1; }
  local a b
  a=$(mtime "$dir/a.json")
  b=$(mtime "$dir/b.json")
  awk -v t0="$t0" -v a="$a" -v b="$b" -v cpu="$cpu" 'BEGIN { split(cpu, c, " "); printf "%.4f %.3f\n", (a - t0) - (b - a), c[1] + c[2] }'
}

# lobby_memory CORES: "RSS_MB PEAK_MB" once the lobby is up.
lobby_memory() {
  local n=$1 dir=$work/lobby-$RANDOM
  mkdir -p "$dir"
  { player; printf 'wait 1\ntapxy 540 960\nwait 1\ntapxy 540 960\nwait 8\nstate %s/lobby.json\nwait 3600\n' "$dir"; } > "$dir/script.txt"
  taskset -c "0-$((n - 1))" "$game" --size 1080x1920 --lang En --data-dir "$dir/data" --script "$dir/script.txt" > "$dir/log" 2>&1 &
  local pid=$!
  while [ ! -s "$dir/lobby.json" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the game ended before the lobby; the end of its log:" >&2; tail -20 "$dir/log" >&2; exit 1; }
    sleep 0.05
  done
  sleep 0.5
  awk '/^VmRSS:/ { rss = $2 } /^VmHWM:/ { hwm = $2 } END { printf "%.1f %.1f\n", rss / 1024, hwm / 1024 }' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

echo "shardlands start-up and lobby memory, $runs runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for n in "${cores[@]}"; do
  firsts=() cpus=() rss=() peaks=()
  for ((i = 0; i < runs; ++i)); do
    read -r f c < <(first_frame "$n")
    firsts+=("$f")
    cpus+=("$c")
    read -r r p < <(lobby_memory "$n")
    rss+=("$r")
    peaks+=("$p")
  done
  printf '%d cores: first frame %.3f s (runs: %s; CPU of the run %.3f s), lobby RSS %s MB (peak %s MB; runs: %s)\n' "$n" \
    "$(printf '%s\n' "${firsts[@]}" | median)" "${firsts[*]}" "$(printf '%s\n' "${cpus[@]}" | median)" \
    "$(printf '%s\n' "${rss[@]}" | median)" "$(printf '%s\n' "${peaks[@]}" | median)" "${rss[*]}"
done
