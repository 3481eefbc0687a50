#!/bin/sh
# How fast the real game plays itself headless: one `--autoplay-all` process, start-up and every
# level included, in simulated seconds per wall second and per second of the process's own CPU
# time (on a busy machine wall time is shared), beside the target. Usage:
#   bench/autoplay-figures.sh [BUILD_DIR] [extra tanker-haul flags...]   (default: build)
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
game="$build/tanker-haul"
[ -x "$game" ] || { echo "missing $game: build it first (ninja -C $build -j3 tanker-haul)"; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$(date +%s.%N)
/usr/bin/time -f '%U %S' -o "$data/cpu" "$game" --headless --autoplay-all --data-dir "$data/d" "$@" > "$data/out" 2> /dev/null || true
end=$(date +%s.%N)
summary=$(grep '"summary":true' "$data/out" || true)
[ -n "$summary" ] || { echo "no summary line: the run did not finish"; exit 1; }
sim=$(printf '%s' "$summary" | sed -E 's/.*"sim_seconds":([0-9.]+).*/\1/')
won=$(printf '%s' "$summary" | sed -E 's/.*"won":([0-9]+).*/\1/')
levels=$(printf '%s' "$summary" | sed -E 's/.*"levels":([0-9]+).*/\1/')
loops=$(printf '%s' "$summary" | sed -E 's/.*"wall_seconds":([0-9.]+).*/\1/')
awk -v sim="$sim" -v s="$start" -v e="$end" -v cpu="$(cat "$data/cpu")" -v won="$won" -v levels="$levels" -v loops="$loops" 'BEGIN {
    split(cpu, c, " "); wall = e - s; used = c[1] + c[2];
    printf "autoplay-all: %d of %d levels won, %.1f simulated s in %.2f wall s (%.2f CPU s)\n", won, levels, sim, wall, used;
    printf "  sim_seconds_per_wall_second %.0f   sim_seconds_per_cpu_second %.0f   target 2000\n", sim / wall, sim / used;
    # The levels alone, from each scene load to its end (start-ups and the store left out).
    if (loops > 0) printf "  the levels alone: sim_seconds_per_wall_second %.0f   target 4000\n", sim / loops;
}'
grep -o '"load average.*' /dev/null || true
printf '  load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
