#!/usr/bin/env bash
# Reading 100,000 files into the list, and a preview pass over them, through velnor-cli.
# Usage: bench/foundation_bench.sh [path/to/velnor-cli] [file count]
# Prints wall time and peak memory of the read alone and of read + preview, and the run's own
# duration from its statistics text. Not part of the test run.
set -euo pipefail
cli=${1:-build/velnor-cli}
count=${2:-100000}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/config"
( cd "$work/files" && seq -f 'file_%06g.txt' 1 "$count" | xargs touch )
export VELNOR_CONFIG_DIR="$work/config"

measure() {  # label, then the command
  local label=$1
  shift
  for i in $(seq 1 "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>/dev/null || true
    read -r secs kb <"$work/time"
    printf '%-22s run %d: %6.2f s  peak %6.1f MB\n' "$label" "$i" "$secs" "$(awk -v k="$kb" 'BEGIN{print k/1024}')"
  done
}

echo "files: $count"
measure "read" "$cli" --read "$work/files"
measure "read + preview" "$cli" --read "$work/files" --tab 15 --preview
echo "preview pass as the run reports it: $(grep -m1 '^总耗时' "$work/out" || echo '?')"
