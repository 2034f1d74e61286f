#!/usr/bin/env bash
# Runs the engine's frame benchmark side by side with the peers' harnesses of
# ../shared/bench-peers (the raw-GL floor and SDL2's RenderGeometry), each configuration as a
# process of its own under one X server, and prints one table with the ratios.
#   bench/graphics/run-frame-bench.sh [build-dir] [runs]
# The peer harnesses are built here into a temporary folder, never into the project.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-1}
peers=${VXL_BENCH_PEERS:-$root/../shared/bench-peers}
bin=$build/bin
[ -x "$bin/frame_bench" ] || { echo "build frame_bench first (cmake --build build --target frame_bench)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
have_peers=0
if [ -f "$peers/floor_gl.cpp" ] && [ -f "$peers/bench_sdl.cpp" ]; then
  g++ -O2 -std=c++17 -I"$peers" "$peers/floor_gl.cpp" -o "$tmp/floor_gl" $(pkg-config --cflags --libs sdl2 epoxy)
  g++ -O2 -std=c++17 -I"$peers" "$peers/bench_sdl.cpp" -o "$tmp/bench_sdl" $(pkg-config --cflags --libs sdl2)
  have_peers=1
fi

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy VOXIL_MESSAGE_BOX=stderr

# Everything runs under one X server, so that all configurations see the same display.
cat > "$tmp/all.sh" <<INNER
set -euo pipefail
median_of() { sort -g | awk '{a[NR]=\$1} END {print a[int((NR+1)/2)]}'; }
field() { sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p'; }
run_all() {
  local wl=\$1 n=\$2 lib=\$3
  for _ in \$(seq $runs); do
    case \$lib in
      voxil) (cd "$bin" && ./frame_bench "\$wl" "\$n" 2>/dev/null) ;;
      floor) "$tmp/floor_gl" "\$wl" "\$n" 2>/dev/null ;;
      sdl) "$tmp/bench_sdl" "\$wl-geom" "\$n" --batching 1 2>/dev/null ;;
    esac | grep RESULT | field
  done | median_of
}
printf '%-8s %7s %10s %10s %10s %12s %12s\n' workload N floor_ms sdl_ms voxil_ms voxil/floor voxil/sdl
for cfg in "w1 1000" "w1 10000" "w2 10000" "w2 100000"; do
  set -- \$cfg
  if [ $have_peers = 1 ]; then f=\$(run_all \$1 \$2 floor); s=\$(run_all \$1 \$2 sdl); else f=NaN; s=NaN; fi
  v=\$(run_all \$1 \$2 voxil)
  awk -v w=\$1 -v n=\$2 -v f=\$f -v s=\$s -v v=\$v \\
    'BEGIN { printf "%-8s %7d %10.2f %10.2f %10.2f %12.3f %12.3f\n", w, n, f, s, v, v / f, v / s }'
done
INNER
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  runs per configuration: $runs"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$tmp/all.sh"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
