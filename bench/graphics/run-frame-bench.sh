#!/usr/bin/env bash
# Runs the engine's frame benchmarks side by side with the peers' harnesses (bench/graphics/peers:
# the raw-GL floor, the idle floor and SDL2's RenderGeometry), each configuration as a process of
# its own under one X server, and prints one table with the ratios.
#   bench/graphics/run-frame-bench.sh [build-dir] [runs]
# The configurations are interleaved: every round runs each of them once, floor, SDL2 and engine
# one after the other, so that a noisy stretch of the machine falls on all of them alike. Each
# figure is the median over the rounds. The peers are built here into a temporary folder, never
# into the project.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-1}
peers=${VXL_BENCH_PEERS:-$root/bench/graphics/peers}
bin=$build/bin
for exe in frame_bench frame_loop_bench; do
  [ -x "$bin/$exe" ] || { echo "build $exe first (cmake --build build --target $exe)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -O2 -std=c++17 -I"$peers" "$peers/floor_gl.cpp" -o "$tmp/floor_gl" $(pkg-config --cflags --libs sdl2 epoxy)
g++ -O2 -std=c++17 -I"$peers" "$peers/floor_idle.cpp" -o "$tmp/floor_idle" $(pkg-config --cflags --libs sdl2 epoxy)
g++ -O2 -std=c++17 -I"$peers" "$peers/bench_sdl.cpp" -o "$tmp/bench_sdl" $(pkg-config --cflags --libs sdl2)

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy VOXIL_MESSAGE_BOX=stderr

# Everything runs under one X server, so that all configurations see the same display.
cat > "$tmp/all.sh" <<INNER
set -euo pipefail
res=$tmp/results
mkdir -p "\$res"
ms() { sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p'; }
share() { sed -n 's/.*cpu_share=\([0-9.]*\).*/\1/p'; }
loop_share() { sed -n 's/.*(\([0-9.]*\) % of one core).*/\1/p' | awk '{ print \$1 / 100 }'; }
one() {  # configuration, library: one figure appended to its file
  local cfg=\$1 lib=\$2 wl n
  if [ "\$cfg" = idle ]; then
    case \$lib in
      floor) "$tmp/floor_idle" 5 2>/dev/null | share ;;
      voxil) (cd "$bin" && ./frame_loop_bench 300 2>/dev/null) | loop_share ;;
      *) return 0 ;;
    esac >> "\$res/\$cfg.\$lib"
    return 0
  fi
  wl=\${cfg%-*}; n=\${cfg#*-}
  case \$lib in
    floor) "$tmp/floor_gl" "\$wl" "\$n" 2>/dev/null | ms ;;
    sdl) "$tmp/bench_sdl" "\$wl-geom" "\$n" --batching 1 2>/dev/null | ms ;;
    voxil) (cd "$bin" && ./frame_bench "\$wl" "\$n" 2>/dev/null) | grep RESULT | ms ;;
  esac >> "\$res/\$cfg.\$lib"
}
configs="idle w1-1 w1-1000 w2-10000 w1-10000 w2-100000"
for round in \$(seq $runs); do
  for cfg in \$configs; do
    for lib in floor sdl voxil; do one "\$cfg" "\$lib"; done
  done
done
median() { [ -s "\$1" ] && sort -g "\$1" | awk '{a[NR]=\$1} END {print a[int((NR+1)/2)]}' || echo NaN; }
printf '%-34s %9s %9s %9s %12s %10s\n' figure floor sdl2 voxil voxil/floor voxil/sdl2
for cfg in \$configs; do
  case \$cfg in
    idle) label="idle paced loop, CPU share of a core" ;;
    w1-1) label="near-empty frame (1 sprite), ms" ;;
    w1-*) label="W1 \${cfg#w1-} sprites, ms" ;;
    w2-*) label="W2 \${cfg#w2-} rectangles, ms" ;;
  esac
  f=\$(median "\$res/\$cfg.floor"); s=\$(median "\$res/\$cfg.sdl"); v=\$(median "\$res/\$cfg.voxil")
  awk -v l="\$label" -v f=\$f -v s=\$s -v v=\$v 'function r(a, b) { return (a == "NaN" || b == "NaN" || b == 0) ? "-" : sprintf("%.3f", a / b) }
    BEGIN { printf "%-34s %9s %9s %9s %12s %10s\n", l, f, s, v, r(v, f), r(v, s) }'
done
INNER
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  rounds: $runs"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$tmp/all.sh"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
