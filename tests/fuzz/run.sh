#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz) and runs each for SECONDS seconds (default 60) on its seeds (the
# cases' inputs, which the build writes into build/fuzz/tests/fuzz/seeds), on what tests/fuzz/corpus keeps
# and on what earlier runs here added to it in build/fuzz/corpus. Fails if any target finds a fault; the
# input that shows it is kept in build/fuzz/findings, and the target's log in build/fuzz/logs.
#
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
root=$PWD

cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p build/fuzz/findings build/fuzz/logs

status=0
for target in build/fuzz/bin/fuzz_*; do
  name=${target#build/fuzz/bin/fuzz_}
  corpora=("$root/build/fuzz/corpus/$name" "$root/build/fuzz/tests/fuzz/seeds/$name")
  if [ -d "tests/fuzz/corpus/$name" ]; then
    corpora+=("$root/tests/fuzz/corpus/$name")
  fi
  mkdir -p "build/fuzz/corpus/$name"
  log=build/fuzz/logs/$name.log
  # Absolute paths: the dialogue targets run each input in a scratch directory of their own.
  if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$root/build/fuzz/findings/$name-" \
      "${corpora[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$name: $runs executions in $seconds s, no finding"
  else
    echo "fuzz_$name: FINDING (log $log, input in build/fuzz/findings):"
    grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" || tail -n 30 "$log"
    status=1
  fi
done
exit $status
