#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
BUILD=build/release
cmake --preset release >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target lineracer
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display here; watch the bot race headless: $BUILD/app/lineracer --headless --autoplay --race 0"
  exit 0
fi
exec "$BUILD/app/lineracer" "$@"
