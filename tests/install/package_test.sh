#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR (install|deb): installs the built engine into a temporary
# prefix (or builds the Debian package and unpacks it there), then builds the few-line game in
# hello/ against it with find_package(Voxil) and runs it until it draws and ends on Escape.
set -euo pipefail
build=$1 source=$2 mode=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$mode" = install ]; then
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  prefix=$work/prefix
else
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
  deb=$(ls "$work"/voxil_*.deb)
  echo "package: $(basename "$deb")"
  dpkg-deb -f "$deb" Package Version Depends
  dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents.txt"
  for f in ./usr/include/vxl/Voxil.hpp ./usr/lib/libvoxil.a ./usr/lib/cmake/Voxil/VoxilConfig.cmake \
           ./usr/share/voxil/engine/VoxilVersion; do
    grep -qx "$f" "$work/contents.txt" || { echo "missing from the package: $f" >&2; exit 1; }
  done
  # Every Debian package the engine's link needs is declared.
  depends=$(dpkg-deb -f "$deb" Depends)
  for p in libsdl2-dev libepoxy-dev; do
    [[ "$depends" == *"$p"* ]] || { echo "not declared: $p" >&2; exit 1; }
  done
  # apt resolves every declared dependency (a simulation: nothing is installed).
  if command -v apt-get >/dev/null; then
    apt-get install -s -qq "$deb" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; exit 1; }
  fi
  dpkg-deb -x "$deb" "$work/root"
  prefix=$work/root/usr
fi

cmake -S "$here/hello" -B "$work/hello" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/hello" -j"$(nproc)" >/dev/null
[ -f "$work/hello/engine/VoxilVersion" ] || { echo "the game's folder has no engine data" >&2; exit 1; }
bash "$here/run_until_escape.sh" "$work/hello/hello"

# A game with its own configuration, the star catcher example, built against the package: its
# config.ini becomes the settings beside it, and the window opens at the size it asks for.
cmake -S "$here/game_with_config" -B "$work/catcher" -DCMAKE_PREFIX_PATH="$prefix" \
      -DEXAMPLE_DIR="$source/examples/star_catcher" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/catcher" -j"$(nproc)" >/dev/null
cmp "$source/examples/star_catcher/config.ini" "$work/catcher/engine/config.ini" ||
  { echo "the game's config.ini was not installed beside it" >&2; exit 1; }
KEEP_CONFIG=1 EXPECT_SIZE=800x450 bash "$here/run_until_escape.sh" "$work/catcher/star_catcher"
