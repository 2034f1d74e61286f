#!/usr/bin/env bash
# The whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan), then
# the threaded tests under ThreadSanitizer (build-tsan). Any report fails the run; reports whose
# every frame lies in a system library are suppressed by library name (tools/sanitizers/).
# Runs whatever tests the build has: new test programs are picked up by CTest as they come.
#   bash tools/run-sanitizers.sh            both
#   bash tools/run-sanitizers.sh asan|tsan  one of them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
jobs=$(nproc)
supp="$root/tools/sanitizers"
status=0

# Builds share the machine: one at a time when the build lock exists (it does on shared hosts).
build() {
  local dir=$1 flags=$2
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXL_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
  # Keeps going past a program that does not build: the tests that did build still run, and
  # the missing ones fail the run through CTest.
  local lock=()
  [ -e /tmp/vxl-build.lock ] && lock=(flock /tmp/vxl-build.lock nice)
  "${lock[@]}" cmake --build "$dir" -j"$jobs" -- -k || { echo "sanitizers: $dir did not build completely" >&2; status=1; }
}

# Runs CTest inside Xvfb unless there is a display already.
run_ctest() {
  bash "$root/tools/with-display.sh" bash -c "ctest --test-dir '$1' --output-on-failure -j$jobs --timeout 600 $2"
}

# Libraries that the programs unload stay mapped (see keep_libraries.c).
keep_libraries() {
  cc -shared -fPIC -O2 -o "$1/libkeep_libraries.so" "$supp/keep_libraries.c"
  export LD_PRELOAD="$1/libkeep_libraries.so"
}

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy VOXIL_MESSAGE_BOX=stderr
start=$(date +%s)

if [ "$what" = all ] || [ "$what" = asan ]; then
  # -O1 keeps the build and the run lean; frame pointers keep the stacks readable.
  build "$root/build-asan" "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_init_order=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
  keep_libraries "$root/build-asan"
  # The package tests build a game against the installed library, which needs an unsanitised one.
  run_ctest "$root/build-asan" "-E '^(fuzz|.*-corpus|package_.*)$'" || status=1
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS LD_PRELOAD
fi

if [ "$what" = all ] || [ "$what" = tsan ]; then
  build "$root/build-tsan" "-O1 -g -fno-omit-frame-pointer -fsanitize=thread"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp:print_suppressions=0"
  keep_libraries "$root/build-tsan"
  # The tests that run more than one thread of the engine: everything that runs the engine
  # (labels display) and the pure logic of the thread hand-over (the core unit tests).
  # Except the lost-display tests: there Mesa's llvmpipe, slowed down by the instrumented
  # program, crashes in its own rasteriser threads on the dead connection (a SEGV inside
  # swrast_dri.so, no frame of ours; 5 runs in 30) or Xlib's default error handler ends the
  # program. The normal and the AddressSanitizer runs keep it.
  run_ctest "$root/build-tsan" "-L display -E '^(package_.*|ProgramStopTest\.ALostDisplayEndsTheRun|ExitEventMask/LostDisplayTest\..*)$'" || status=1
  run_ctest "$root/build-tsan" "-R '^(MessageBoxThreadTest|NotifierTest|ExitEventsTest)\\.'" || status=1
  unset TSAN_OPTIONS LD_PRELOAD
fi

echo "sanitizers: $([ $status = 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - start )) s"
exit $status
