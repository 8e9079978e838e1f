#!/usr/bin/env bash
# rpx-convert list against cat over the same month files, side by side: the
# three take turns in every round, so a change of load hits them alike.
# Prints each round's wall time and peak RSS, then the medians.
#   bash bench/list_vs_cat.sh BUILD_DIR FOLDER [ROUNDS]
set -euo pipefail
build=${1:?build directory}
folder=${2:?user folder, made by rpx_make_bench_folder}
rounds=${3:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() { # NAME COMMAND...: appends "seconds kilobytes" to $out/NAME
  local name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$out/$name.one" "$@" >/dev/null
  cat "$out/$name.one" >>"$out/$name"
}
for ((r = 1; r <= rounds; r++)); do
  measure cat cat "$folder"/*.rox
  measure csv "$build"/cli/rpx-convert list --format csv "$folder"
  measure json "$build"/cli/rpx-convert list --format json "$folder"
done
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
printf '%-6s %-40s %9s %12s\n' what "wall s, round by round" "median s" "median RSS"
for name in cat csv json; do
  printf '%-6s %-40s %9s %9s MB\n' "$name" "$(cut -d' ' -f1 "$out/$name" | tr '\n' ' ')" \
    "$(cut -d' ' -f1 "$out/$name" | median)" \
    "$(cut -d' ' -f2 "$out/$name" | median | awk '{printf "%.1f", $1/1024}')"
done
c=$(cut -d' ' -f1 "$out/cat" | median)
for name in csv json; do
  awk -v a="$(cut -d' ' -f1 "$out/$name" | median)" -v c="$c" -v n="$name" \
    'BEGIN {printf "%s / cat: %.2fx\n", n, a / c}'
done
