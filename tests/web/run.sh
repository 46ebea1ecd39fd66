#!/usr/bin/env bash
# Runs one browser test file against a built site and the native game.
# Usage: run.sh SITE GAME TEST.mjs
# Exit 77 (skipped) while the site is not built or Chromium is missing.
set -uo pipefail
site=$(realpath -m "$1") game=$(realpath -m "$2") test=$3
here=$(dirname "$(realpath "$0")")
if [ ! -f "$site/index.html" ] || [ ! -f "$site/sw.js" ]; then
  echo "SKIP: the browser build $site is not there (./build.sh web)"
  exit 77
fi
if [ ! -x "${PELUNDARIO_CHROMIUM:-/usr/bin/chromium}" ]; then
  echo "SKIP: no Chromium to run the page in"
  exit 77
fi
[ -x "$game" ] || { echo "FAIL: the native game $game is not built"; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || {
  echo "FAIL: puppeteer-core is not installed (PUPPETEER_SKIP_DOWNLOAD=1 npm ci in $here)"
  exit 1
}
export PELUNDARIO_SITE=$site PELUNDARIO_GAME=$game
cd "$here" && exec node --test --test-reporter=spec "$test"
