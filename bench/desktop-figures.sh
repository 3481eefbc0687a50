#!/bin/sh
# The desktop figures in one run: frames per second of the heaviest real level at 1280 x 720 for
# LOW, MEDIUM and HIGH; the time from starting the game to its first drawn main-menu frame; and
# the game's peak memory while it plays that level at HIGH. Under xvfb-run when there is no
# display. Usage: bench/desktop-figures.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
game="$build/tanker-haul"
for f in "$game" "$build/bench/tanker-level-render-bench" "$build/bench/tanker-render-bench"; do
    [ -x "$f" ] || { echo "missing $f: build it first (ninja -C $build -j3 tanker-haul tanker-level-render-bench tanker-render-bench)"; exit 2; }
done
x=""
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run > /dev/null || { echo "no display and no xvfb-run: nothing measured"; exit 0; }
    x="xvfb-run -a -s '-screen 0 1280x720x24'"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo "== frames per second of the heaviest level (quality 1 LOW, 2 MEDIUM, 3 HIGH)"
eval "$x \"$build/bench/tanker-level-render-bench\"" 2>/dev/null | grep -E 'BM_|Benchmark|clear|share|(EASY|HARD|FREE):[0-9]+ +(LOW|MEDIUM|HIGH)'

echo "== start to the first drawn main-menu frame"
eval "$x \"$build/bench/tanker-render-bench\" --benchmark_filter=StartToFirstMenuFrame" 2>/dev/null | grep -E 'BM_|Benchmark'

echo "== peak memory playing the heaviest level at HIGH for 600 frames"
level=$(eval "$x \"$build/bench/tanker-level-render-bench\" --benchmark_filter=quality:1 --benchmark_min_time=0.1" 2>/dev/null |
        grep -oE '(EASY|HARD|FREE):[0-9]+' | head -n 1)
eval "$x /usr/bin/time -v \"$game\" --scene GamePlay --level ${level:-HARD:0} --quality HIGH --frames 600 --data-dir \"$data\"" \
    2>&1 >/dev/null | grep -E 'Maximum resident|Elapsed' | sed "s/^[[:space:]]*/${level:-HARD:0}: /"
