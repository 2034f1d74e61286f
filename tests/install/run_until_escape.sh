#!/usr/bin/env bash
# run_until_escape.sh PROGRAM: starts a copy of PROGRAM with its "engine" folder in a fresh run
# folder, waits until its window shows a drawn frame (more than one colour in a screenshot of the
# window), presses Escape, and expects exit code 0. Needs an X display.
# A program built with its own configuration (voxil_add_game's CONFIG) keeps it: set
# KEEP_CONFIG=1, and EXPECT_SIZE=WxH to check the client size the X server gives its window.
set -uo pipefail
source=$(realpath "$1")
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp "$source" "$run/" && cp -r "$(dirname "$source")/engine" "$run/engine"
[ "${KEEP_CONFIG:-0}" = 1 ] || rm -f "$run/engine/config.ini"
program=$run/$(basename "$source")
cd "$run"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} VOXIL_MESSAGE_BOX=stderr
"$program" >/dev/null 2>stderr.txt &
pid=$!
fail() { echo "run_until_escape: $*" >&2; tail -20 stderr.txt >&2; kill -9 $pid 2>/dev/null; exit 1; }

window=""
for _ in $(seq 200); do
  # The program's window is its named one (the start-up splash has no name).
  for id in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
    [ -n "$(xdotool getwindowname "$id" 2>/dev/null)" ] && window=$id && break
  done
  [ -n "$window" ] && break
  kill -0 $pid 2>/dev/null || fail "the program ended before showing a window"
  sleep 0.05
done
[ -n "$window" ] || fail "no window within 10 s"
if [ -n "${EXPECT_SIZE:-}" ]; then
  size=$(LANG=C xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
  [ "$size" = "$EXPECT_SIZE" ] || fail "the window is $size, not $EXPECT_SIZE"
fi

drawn=0
for _ in $(seq 100); do
  colours=$(import -silent -window "$window" png:- 2>/dev/null | convert png:- -format %k info: 2>/dev/null)
  if [ "${colours:-0}" -gt 1 ]; then drawn=1; break; fi
  sleep 0.1
done
[ $drawn = 1 ] || fail "the window never showed a drawn frame"

xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
kill -0 $pid 2>/dev/null && fail "still running 5 s after Escape"
wait $pid
code=$?
[ $code = 0 ] || fail "exit code $code"
echo "run_until_escape: $(basename "$program") drew a frame and ended with 0 on Escape"
