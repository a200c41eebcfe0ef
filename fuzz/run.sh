#!/usr/bin/env bash
# Runs every fuzzer (or the ones named) for SECONDS each on its seed corpus and prints
# the executions of each. Needs the debug build: cmake --preset debug && cmake --build build/debug
# Usage: fuzz/run.sh [SECONDS] [json settings scene table localization mesh wav png remote_config]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-20}
shift || true
BUILD=${FUZZ_BUILD:-build/debug}
HARNESSES=("$@")
if [ ${#HARNESSES[@]} -eq 0 ]; then
  HARNESSES=(json settings scene table localization mesh wav png remote_config)
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export TMPDIR=$WORK
ASSETS=$BUILD/assets

# Seeds: the checked-in ones, plus the smallest generated files of each kind.
seed_generated() {
  local into=$1 pattern=$2
  local files
  files=$(find "$ASSETS" -name "$pattern" -size -64k -printf '%s %p\n' 2>/dev/null | sort -n | awk 'NR <= 20 { print $2 }')
  for f in $files; do cp "$f" "$into/"; done
}

status=0
for h in "${HARNESSES[@]}"; do
  exe=$BUILD/fuzz/fuzz_$h
  [ -x "$exe" ] || { echo "fuzz_$h: not built (build the debug preset first)" >&2; exit 2; }
  corpus=$WORK/corpus-$h
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$h" ] && cp -r "fuzz/corpus/$h/." "$corpus/"
  case $h in
    mesh) seed_generated "$corpus" '*.mesh' ;;
    png) seed_generated "$corpus" '*.png' ;;
    wav) seed_generated "$corpus" '*.wav' ;;
    scene) cp "$ASSETS"/scenes/*.json "$corpus/" 2>/dev/null || true; seed_generated "$corpus" 'Obstacle*.json' ;;
    table) for f in "$ASSETS"/Data/*.json; do printf '\x00' | cat - "$f" > "$corpus/$(basename "$f")"; done ;;
    localization) cp "$ASSETS"/Localization/* "$corpus/" 2>/dev/null || true ;;
  esac
  log=$WORK/$h.log
  if "$exe" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -rss_limit_mb=2048 -timeout=30 \
      -artifact_prefix="$WORK/crash-$h-" "$corpus" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    echo "fuzz_$h: $runs executions in ${SECONDS_EACH} s, nothing found"
  else
    echo "fuzz_$h: FAILED; the input is kept in fuzz/findings/" >&2
    mkdir -p fuzz/findings
    cp "$WORK"/crash-"$h"-* fuzz/findings/ 2>/dev/null || true
    grep -m1 -A25 -E "ERROR: (Address|Leak)Sanitizer|runtime error|deadly signal|out-of-memory|timeout" "$log" >&2 || tail -40 "$log" >&2
    status=1
  fi
done
exit $status
