#!/usr/bin/env bash
# Process start to the first presented frame: the game (startup_bench) against SDL2's renderer
# showing its window (peer_sdl_first_frame.cpp, built here into a temporary folder), run in
# turns under one X server so that both see the same load, and the medians compared.
#   bench/startup/run-startup-bench.sh [build-dir] [rounds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
rounds=${2:-9}
bin=$(cd "$build/bin" && pwd)
[ -x "$bin/startup_bench" ] || { echo "build startup_bench first (cmake --build build --target startup_bench)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -O2 -std=c++17 -I"$here" "$here/peer_sdl_first_frame.cpp" -o "$tmp/peer_sdl" $(pkg-config --cflags --libs sdl2)

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy VOXIL_MESSAGE_BOX=stderr
cat > "$tmp/all.sh" <<INNER
set -euo pipefail
field() { sed -n 's/^first_frame_ms=\([0-9.]*\).*/\1/p'; }
median() { sort -g | awk '{a[NR]=\$1} END {print a[int((NR+1)/2)]}'; }
: > "$tmp/voxil"; : > "$tmp/sdl"
# One untimed run each first, so that both start with their files in the page cache.
(cd "$bin" && ./startup_bench >/dev/null 2>&1) || true
"$tmp/peer_sdl" >/dev/null 2>&1 || true
for _ in \$(seq $rounds); do
  (cd "$bin" && VXL_LAUNCH_TIME=\$EPOCHREALTIME exec ./startup_bench 2>/dev/null) | field >> "$tmp/voxil"
  VXL_LAUNCH_TIME=\$EPOCHREALTIME "$tmp/peer_sdl" 2>/dev/null | field >> "$tmp/sdl"
done
v=\$(median < "$tmp/voxil"); s=\$(median < "$tmp/sdl")
echo "runs: \$(paste -sd' ' "$tmp/voxil") (engine) / \$(paste -sd' ' "$tmp/sdl") (SDL2)"
awk -v v=\$v -v s=\$s 'BEGIN { printf "first frame, median ms: SDL2 %.1f  engine %.1f  engine/SDL2 %.3f\n", s, v, v / s }'
INNER
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  rounds: $rounds"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$tmp/all.sh"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
