#!/usr/bin/env bash
# Installs every Debian package the engine, the game, the tests and the benchmarks need.
# Does nothing (and needs no network) when they are all present already.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  g++ cmake make pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # window, GL, audio (the platform layer)
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libfaudio-dev libx11-dev libxcb1-dev
  libsoundtouch-dev libmpg123-dev
  # fonts
  libfreetype-dev libfontconfig-dev fonts-umeplus fonts-mplus
  # image codecs and resizing
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libturbojpeg0-dev libopenjp2-7-dev libwebp-dev
  libgif-dev libtiff-dev libopencv-imgproc-dev
  # audio files, INI parsing
  libogg-dev libvorbis-dev libboost-dev
  # audio extras: AAC/WMA/FLAC/Opus (FFmpeg), spectra (FFTW), MIDI (FluidSynth and a General MIDI
  # sound font); mpg123 and ffmpeg are the reference decoders of the tests and benchmarks
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libfftw3-dev libfluidsynth-dev
  timgm6mb-soundfont mpg123 ffmpeg
  # desktop services (dialogs, message boxes) and downloads
  libgtk-3-dev libcurl4-openssl-dev ca-certificates xdg-utils
  # running without a desktop, and test tools
  xvfb xauth xfonts-base xdotool x11-utils imagemagick locales xclip openssl python3
  # the HTML API reference (cmake --build build --target docs)
  doxygen
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The engine runs in the Japanese locale; fall back to C.UTF-8 silently when it cannot be made.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  $SUDO localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8 2>/dev/null || true
fi
