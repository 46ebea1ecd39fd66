#!/usr/bin/env bash
# Pelundario's one entry point: installs what is missing, builds, and then
# plays the game (./build.sh play), runs the whole test suite
# (./build.sh test) or builds and tests the core without SDL in build-core/
# (./build.sh core). Works as root, or through sudo otherwise.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
shift || true

runtime_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev)
test_packages=(xvfb xdotool x11-utils imagemagick openbox appstream desktop-file-utils man-db dpkg-dev)
core_packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

case "$mode" in
  play)
    install_missing "${runtime_packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    cd build/game
    exec ./pelundario "$@"
    ;;
  test)
    install_missing "${runtime_packages[@]}" "${test_packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    # The thread hand-over is proved under ThreadSanitizer in a tree of its own.
    configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELUNDARIO_TSAN=ON -DPELUNDARIO_BENCH=OFF
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      ctest --test-dir build-tsan --output-on-failure -L tsan
    ;;
  core)
    install_missing "${core_packages[@]}"
    # As on a machine without SDL's development files: pkg-config finds no
    # SDL, so the configuration proves that it never asks for one.
    no_pkg_config=$(mktemp -d)
    PKG_CONFIG_LIBDIR=$no_pkg_config PKG_CONFIG_PATH="" \
      configure_and_build build-core -DCMAKE_BUILD_TYPE=Release -DPELUNDARIO_SDL=OFF
    rmdir "$no_pkg_config"
    ctest --test-dir build-core --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: ./build.sh play [game options] | ./build.sh test | ./build.sh core" >&2
    exit 2
    ;;
esac
