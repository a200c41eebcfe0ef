#!/usr/bin/env bash
# Makes the metainfo's screenshots: race 0 played by the bot with a fixed seed, captured at
# fixed-step frames in a real window (the same seed and frame count give the same picture).
# Usage: packaging/screenshots.sh [OUTPUT_DIR]   (default packaging/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-packaging/screenshots}
BUILD=build/release
cmake --preset release >/dev/null
cmake --build "$BUILD" -j2 --target lineracer
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# name, frame: the names are the files the metainfo's screenshot URLs point to.
SHOTS=("race-start 420" "race-curve 900" "race-finish 1750")
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
for shot in "${SHOTS[@]}"; do
  read -r name frame <<<"$shot"
  # A fresh player each time, so the stored profile never changes the picture.
  rm -rf "$WORK/user"
  env -u LINERACER_ASSETS XDG_DATA_HOME="$WORK/user/data" XDG_CONFIG_HOME="$WORK/user/config" \
    "${run[@]}" "$BUILD/app/lineracer" --race 0 --autoplay --seed 7 --frames "$frame" \
    --screenshot "$OUT/$name.png" 2>"$WORK/log" || { cat "$WORK/log" >&2; exit 1; }
  echo "$OUT/$name.png (frame $frame)"
done
