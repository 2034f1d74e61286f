#!/usr/bin/env bash
# Runs a command on the display there is, or inside a fresh Xvfb when there is none.
#   bash tools/with-display.sh COMMAND [ARGS...]
# The Xvfb runs with -noreset: by default it resets when its last client leaves, and a program
# that connects during the reset finds no display (seen as program tests failing to start).
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
