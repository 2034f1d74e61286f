#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game. With no display it runs inside Xvfb
# (nobody sees it there: end it with Ctrl+C, which closes it cleanly).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target blockbreaker
cd "$root/build/bin"
[ -n "${DISPLAY:-}" ] || export LIBGL_ALWAYS_SOFTWARE=1 VOXIL_MESSAGE_BOX=stderr
exec bash "$root/tools/with-display.sh" ./blockbreaker
