#!/usr/bin/env bash
# Pelundario's one entry point: installs what is missing, builds, and then
# plays the game (./build.sh play), runs the whole test suite
# (./build.sh test), builds and tests the core without SDL in build-core/
# (./build.sh core), builds the browser version (./build.sh web), serves
# it on localhost (./build.sh serve [PORT]) or fuzzes every parser for
# SECONDS each (./build.sh fuzz SECONDS, see scripts/fuzz.sh). Works as
# root, or through sudo otherwise.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
shift || true

runtime_packages=(cmake ninja-build g++ pkg-config gettext libsdl2-dev libenet-dev libgtest-dev libgmock-dev libbenchmark-dev)
test_packages=(ffmpeg python3 iproute2 nftables vde2 xvfb xdotool x11-utils imagemagick openbox appstream desktop-file-utils man-db dpkg-dev lintian xfonts-base procps)
core_packages=(cmake ninja-build g++ gettext libgtest-dev libgmock-dev libbenchmark-dev)
fuzz_packages=(clang libclang-rt-14-dev)
web_packages=(cmake ninja-build gettext emscripten)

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

# Debian's emscripten runs on the system's Node.js; any recent one serves.
install_node() {
  command -v node >/dev/null && command -v npm >/dev/null && return
  install_missing nodejs npm
}

# The browser build in build-web/; its folder to serve is build-web/site.
build_web() {
  install_missing "${web_packages[@]}"
  install_node
  # Debian's emscripten finds its optimizer's JavaScript modules here.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web
}

# The browser tests' driver; never a browser of its own: they use Debian's.
install_web_test_driver() {
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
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
    # The browser tests run where Chromium and emscripten are installed
    # (.ci/run installs them); elsewhere ctest reports them skipped.
    if command -v emcc >/dev/null && [ -x /usr/bin/chromium ]; then
      build_web
      install_web_test_driver
    fi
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
  web)
    build_web
    echo "The browser version is in $(pwd)/build-web/site: serve that folder (./build.sh serve)."
    ;;
  serve)
    # On loopback, with the pre-compressed copies and the cache rules a
    # host should give it (scripts/serve_web.mjs).
    [ -f build-web/site/index.html ] && [ -f build-web/site/sw.js ] || build_web
    install_node
    exec node scripts/serve_web.mjs build-web/site "${1:-8000}"
    ;;
  fuzz-tools)
    install_missing "${runtime_packages[@]}" "${fuzz_packages[@]}"
    ;;
  fuzz)
    install_missing "${runtime_packages[@]}" "${fuzz_packages[@]}"
    exec scripts/fuzz.sh "$@"
    ;;
  *)
    echo "usage: ./build.sh play [game options] | test | core | web | serve [PORT] | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
