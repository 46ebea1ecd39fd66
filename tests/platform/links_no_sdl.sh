#!/bin/sh
# Fails when any program given links SDL: libSDL among its dynamic libraries
# (ldd), or SDL's functions in its symbols (nm: a static copy, or imports).
if [ $# -eq 0 ]; then
  echo "links_no_sdl: no programs to check" >&2
  exit 2
fi
status=0
for program in "$@"; do
  if [ ! -s "$program" ]; then
    echo "$program: missing" >&2
    status=1
    continue
  fi
  if ! libraries=$(ldd "$program" 2>&1); then
    echo "$program: ldd failed: $libraries" >&2
    status=1
    continue
  fi
  if echo "$libraries" | grep -i 'libsdl' >&2; then
    echo "$program links SDL" >&2
    status=1
  fi
  symbols=$( (nm "$program"; nm -D "$program") 2>/dev/null)
  if [ -z "$symbols" ]; then
    echo "$program: nm found no symbols to check" >&2
    status=1
  elif sdl=$(echo "$symbols" | grep -E ' SDL_[A-Za-z]'); then
    echo "$sdl" | head -5 >&2
    echo "$program holds SDL functions" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "checked $# programs: none links SDL"
exit $status
