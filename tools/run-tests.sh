#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and display tests with
# CTest (inside Xvfb when there is no display), then the fuzz targets for a short while.
# Ends with one line "tests: N passed, N failed" over both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs=$(nproc)
logs=$(mktemp -d)

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"

# Tests never wait for a person: message boxes go to standard error unless a test asks.
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy VOXIL_MESSAGE_BOX=stderr
status=0
ctest_cmd="ctest --test-dir '$root/build' --output-on-failure -j$jobs --timeout 300"
bash "$root/tools/with-display.sh" bash -c "$ctest_cmd" | tee "$logs/main.txt" || status=1

# The parsers' fuzz targets, built with clang and the sanitizers.
if compgen -G "$root/tests/fuzz/*.cmake" >/dev/null; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DVXL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build-fuzz" -j"$jobs"
  ctest --test-dir "$root/build-fuzz" --output-on-failure | tee "$logs/fuzz.txt" || status=1
fi

# "N% tests passed, F tests failed out of T" from each run.
cat "$logs"/*.txt | awk '/tests failed out of/ { failed += $4; total += $NF }
  END { printf "tests: %d passed, %d failed\n", total - failed, failed }'
rm -rf "$logs"
exit $status
