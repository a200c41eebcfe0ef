#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (windowed tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
BUILD=build/release
cmake --preset release >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
# A virtual display for the windowed tests; headless tests ignore it. Without -noreset
# Xvfb resets whenever its last client leaves and hangs up on whoever connects meanwhile,
# so a test opening a window just as another test closed the last one got none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
fi
exec ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
