#!/usr/bin/env bash
# Reading a tree of 100,000 files in 1,000 folders into the list through velnor-cli, with
# "遍历子目录" on, first unfiltered and then with a wildcard filter ("*.txt", half the files).
# Usage: bench/read_bench.sh [path/to/velnor-cli] [folders] [files per folder]
# Prints wall time and peak memory of each run and the filling's own statistics.
# Not part of the test run.
set -euo pipefail
cli=${1:-build/velnor-cli}
folders=${2:-1000}
per=${3:-100}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree" "$work/config"
export VELNOR_CONFIG_DIR="$work/config"

# Folders d0000..d0999, each with files f000.txt, f001.jpg, f002.txt, ...
for d in $(seq -f 'd%04g' 0 $((folders - 1))); do mkdir "$work/tree/$d"; done
half=$((per / 2))
( cd "$work/tree" && for d in d*; do
    seq -f "$d/f%03g_a.txt" 0 $((half - 1))
    seq -f "$d/f%03g_b.jpg" 0 $((per - half - 1))
  done | xargs touch )
echo "tree: $folders folders, $((folders * per)) files"

common=(--set "选择框拖放_应用到目录树输入=真" --set "选择框拖放_遍历子目录=真"
        --set "选择框拖放_忽略目录=真")
filter=(--set "选择框允许过滤=真" --set "选择框按通配=真" --set "编辑框按通配元文本=*.txt")

measure() {  # label, then the arguments
  local label=$1
  shift
  for i in $(seq 1 "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$cli" "$@" >"$work/out" 2>/dev/null || true
    read -r secs kb <"$work/time"
    rows=$(sed -n '/^--$/q;p' "$work/out" | wc -l)
    printf '%-18s run %d: %6.2f s  peak %6.1f MB  rows %d  (%s)\n' "$label" "$i" "$secs" \
      "$(awk -v k="$kb" 'BEGIN{print k/1024}')" "$rows" \
      "$(sed -n '/^--$/,$p' "$work/out" | sed -n '3p')"
  done
}

measure "read" "${common[@]}" --read "$work/tree"
measure "read + wildcard" "${common[@]}" "${filter[@]}" --read "$work/tree"
