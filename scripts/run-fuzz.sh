#!/usr/bin/env bash
# Runs libFuzzer targets for a bounded time each, one after the other,
# starting from the committed seed corpus (copied, so the seeds stay as
# committed). Fails on any finding.
#   scripts/run-fuzz.sh BUILD_DIR [SECONDS_PER_TARGET [TARGET...]]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
root=$(cd "$(dirname "$0")/.." && pwd)

# Each target reads inputs as long as what it stands for, no longer: a longer
# input finds nothing new in a line splitter and only costs time.
declare -A options=(
  [commatext]="-max_len=512"                   # a day line, 256 UTF-16 units
  [shortdate]="-max_len=64"                    # a date text
  [decode]="-max_len=1024"                     # a month file's bytes
  [monthfiles]="-max_len=1024"                 # a month file on disk
  [transfer]="-max_len=1024"                   # a few rows of seven cells
  [convert]="-max_len=256 -close_fd_mask=2"    # an argument list; its messages go nowhere
)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(commatext shortdate decode monthfiles transfer convert)

status=0
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -n "$root/tests/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
  log="$work/fuzz.log"
  # shellcheck disable=SC2086 # the options are words
  if "$build/tests/fuzz/fuzz_$target" ${options[$target]} -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
      >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    echo "fuzz_$target: $runs runs in $seconds s ($rate/s, peak RSS $rss MB), no findings"
  else
    status=1
    echo "fuzz_$target: FINDING, see $log and $work/artifacts/"
    grep -E 'invariant broken|ERROR|SUMMARY' "$log" | head -5 || true
  fi
done
exit $status
