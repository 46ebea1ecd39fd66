#!/bin/sh
# Fails when a source under ROOT outside src/platform/sdl includes an SDL
# header. The tests and the benchmark of the SDL side itself (the SDL test
# programs and their shared headers, the presenter's benchmark) may.
root=${1:?usage: sdl_includes.sh ROOT}
cd "$root" || exit 2
found=$(grep -rEn '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h[>"]' \
          --include='*.cpp' --include='*.h' --include='*.cc' --include='*.hpp' \
          src tools bench tests 2>/dev/null |
        grep -vE '^(src/platform/sdl/|(tests/platform/(sdl_[a-z_]*\.(cpp|h)|frame_presenter_test\.cpp)|bench/present_bench\.cpp):)')
if [ -n "$found" ]; then
  echo "SDL headers included outside src/platform/sdl:" >&2
  echo "$found" >&2
  exit 1
fi
echo "no SDL header outside src/platform/sdl"
