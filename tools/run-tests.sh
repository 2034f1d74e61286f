#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and display tests with
# CTest (inside Xvfb when there is no display), then the fuzz targets for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"

# Tests never wait for a person: message boxes go to standard error unless a test asks.
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy VOXIL_MESSAGE_BOX=stderr
run_ctest() { ctest --test-dir "$1" --output-on-failure -j"$jobs" --timeout 300; }
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f run_ctest); jobs=$jobs; run_ctest '$root/build'"
else
  run_ctest "$root/build"
fi

# The parsers' fuzz targets, built with clang and the sanitizers.
if [ -f "$root/tests/fuzz/CMakeLists.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DVXL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build-fuzz" -j"$jobs"
  ctest --test-dir "$root/build-fuzz" --output-on-failure
fi
