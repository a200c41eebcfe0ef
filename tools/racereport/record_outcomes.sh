#!/bin/sh
# Records the outcome lines the outcome-identity test compares against. Run it after a
# change meant to alter gameplay (content, rules), and commit the record with the change:
#   tools/racereport/record_outcomes.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/release}
record=tests/tools/racereport/outcomes.txt
args="--races 0,1,57,81,120,201,238,239 --skill 0.5"
{
  echo "# racereport $args"
  echo "# Outcome lines without their wall time; remake with tools/racereport/record_outcomes.sh"
  # shellcheck disable=SC2086
  "$build/tools/racereport/racereport" $args | grep -E '^(perfect|human) +race ' | sed 's/, wall [0-9.]* s$//'
} > "$record.new"
mv "$record.new" "$record"
echo "recorded $(grep -vc '^#' "$record") outcome lines in $record"
