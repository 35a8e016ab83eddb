#!/usr/bin/env bash
# Whole velnor-cli commands, as a user runs them (start-up, reading the folder and printing
# included), each against the plainest program doing the same system work:
#   read + preview (2.替换) of 100,000 and 1,000,000 files   vs  find DIR -printf '%s %f\n'
#   execute of 100,000 renames                              vs  bench/rename_floor.c
#   tag preview (9.标签, read) of 10,000 MP3 files          vs  the find walk
#   placeholders with file times (2.替换), 10,000 files      vs  the find walk
#   photo preview by the day taken (6.插入), 10,000 JPEGs   vs  the find walk
#   peak memory of read + preview of 1,000,000 files, over the peak of `velnor-cli --version`
#   the CPU time of `velnor-cli --version`
# and, when built, the window's longest stall at 100,000 rows, header sorts included
# (bench/window_day).
# Pairs alternate in order (A B, B A, ...); PAIRS (default 11) pairs each; medians and ranges.
# Trees go to /dev/shm unless BENCH_DIR names another place (e.g. a folder on ext4).
# Usage: bench/whole_commands.sh [build dir] [only: read|million|execute|tags|placeholders|photos|start|sort]
# Not part of the test run.
set -euo pipefail
build=$(realpath "${1:-build}")
only=${2:-}
pairs=${PAIRS:-11}
here=$(dirname "$(realpath "$0")")
cli=$build/velnor-cli
base=${BENCH_DIR:-/dev/shm}
work=$(mktemp -d "$base/velnor-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export VELNOR_CONFIG_DIR="$work/config"
mkdir -p "$VELNOR_CONFIG_DIR"
cc -O2 -o "$work/pair_runner" "$here/pair_runner.c"
cc -O2 -o "$work/rename_floor" "$here/rename_floor.c"
pair() { "$work/pair_runner" -n "$pairs" "$@"; }
want() { [[ -z $only || $only == "$1" ]]; }

# A folder of N empty files named by printf FORMAT (one %d).
make_tree() {
  mkdir -p "$1"
  ( cd "$1" && seq 1 "$2" | awk -v f="$3" '{printf f "\n", $1}' | tr '\n' '\0' | xargs -0 touch )
}

replace=(--set 编辑框替换源=file --set 编辑框替换标=doc --tab 2 --preview)

if want read; then
  make_tree "$work/t100k" 100000 'file_%06d.txt'
  echo "read + preview (2.替换), 100,000 files  vs  find -printf   (target <= 1.2x)"
  pair -- "$cli" --read "$work/t100k" "${replace[@]}" --vs find "$work/t100k" -printf '%s %f\n'
  rm -rf "$work/t100k"
fi

if want million; then
  "$work/pair_runner" -n 5 -- "$cli" --version | sed 's/^  A/  --version/'
  for kind in ascii mixed; do
    if [[ $kind == ascii ]]; then
      make_tree "$work/t1m" 1000000 'file_%07d.txt'
    else
      make_tree "$work/t1m" 1000000 'file_第%d集_歌曲名称_テスト.txt'
    fi
    echo "read + preview (2.替换), 1,000,000 files, $kind names  vs  find -printf   (target <= 1.4x)"
    pair -- "$cli" --read "$work/t1m" "${replace[@]}" --vs find "$work/t1m" -printf '%s %f\n'
    echo "read alone, 1,000,000 files, $kind names (peak memory; target of read + preview <= 250 MB over --version)"
    "$work/pair_runner" -n 3 -- "$cli" --read "$work/t1m"
    rm -rf "$work/t1m"
  done
fi

if want execute; then
  make_tree "$work/ren" 100000 'a_%06d.txt'
  echo "execute, 100,000 renames (2.替换)  vs  readdir + renameat2 in C   (target <= 1.4x)"
  pair --before "$work/rename_floor $work/ren b_ a_" -- \
    "$cli" --read "$work/ren" --set 编辑框替换源=a_ --set 编辑框替换标=b_ --tab 2 --execute \
    --vs "$work/rename_floor" "$work/ren" a_ b_
  rm -rf "$work/ren"
fi

if want tags; then
  # Each file: an ID3v2.3 tag with its own title and an artist (text frames, encoding byte 0),
  # then an MP3 frame header and some frame data.
  mkdir -p "$work/mp3"
  byte() { local o; printf -v o '\\%03o' "$1"; printf "$o"; }
  frame() { printf '%s\0\0\0' "$1"; byte $((${#2} + 1)); printf '\0\0\0%s' "$2"; }
  for i in $(seq 0 9999); do
    title="Song Title $i" artist="Artist Name"
    { printf 'ID3\3\0\0\0\0\0'; byte $((20 + ${#title} + 1 + ${#artist} + 1))
      frame TIT2 "$title"; frame TPE1 "$artist"
      printf '\377\373\220\144%4000s' ''; } >"$work/mp3/歌曲_$i.mp3"
  done
  echo "tag preview (9.标签, read), 10,000 MP3 files  vs  find -printf   (target <= 3x)"
  pair -- "$cli" --read "$work/mp3" --set 单选框标签读出=真 --set '编辑框标签读出表达式=#2 - #1' \
    --tab 9 --preview --vs find "$work/mp3" -printf '%s %f\n'
  rm -rf "$work/mp3"
fi

if want placeholders; then
  make_tree "$work/t10k" 10000 'file_%d.txt'
  echo "placeholders with file times (2.替换), 10,000 files  vs  find -printf   (target <= 1.8x)"
  pair -- "$cli" --read "$work/t10k" --set 编辑框替换源=file \
    --set '编辑框替换标=[修改年][修改月][修改日]_[创建时]' --set 选择框启用元变量=真 --tab 2 --preview \
    --vs find "$work/t10k" -printf '%s %f\n'
  rm -rf "$work/t10k"
fi

if want photos; then
  # Each file: a JPEG of 64 x 48 whose EXIF block (little-endian TIFF: IFD0 pointing to the Exif
  # IFD, which holds DateTimeOriginal) says a day of May 2023, then a frame header and some data.
  mkdir -p "$work/jpg"
  exif='\xff\xd8\xff\xe1\x00\x48Exif\x00\x00II*\x00\x08\x00\x00\x00'
  exif+='\x01\x00\x69\x87\x04\x00\x01\x00\x00\x00\x1a\x00\x00\x00\x00\x00\x00\x00'
  exif+='\x01\x00\x03\x90\x02\x00\x14\x00\x00\x00\x2c\x00\x00\x00\x00\x00\x00\x00%s\x00'
  frame='\xff\xc0\x00\x11\x08\x00\x30\x00\x40\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01'
  frame+='\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00%4000s\xff\xd9'
  for i in $(seq 0 9999); do
    printf -v day '%02d' $((i % 28 + 1))
    printf "$exif$frame" "2023:05:$day 12:00:00" '' >"$work/jpg/IMG_$i.jpg"
  done
  echo "photo preview ([拍摄年]-[拍摄月]-[拍摄日]_ inserted, 6.插入), 10,000 JPEG files  vs  find -printf   (target <= 5x)"
  pair -- "$cli" --read "$work/jpg" --set '编辑框插入字符=[拍摄年]-[拍摄月]-[拍摄日]_' \
    --set 编辑框插入位置=0 --tab 6 --preview --vs find "$work/jpg" -printf '%s %f\n'
  rm -rf "$work/jpg"
fi

if want start; then
  echo "start-up: velnor-cli --version  vs  /bin/true   (target: CPU <= 15 ms)"
  pair -n 21 -- "$cli" --version --vs /bin/true
fi

if want sort && [[ -x $build/bench/window_day ]]; then
  echo "window: a day's steps at 100,000 rows, header sorts included (target: longest stall <= 50 ms)"
  QT_QPA_PLATFORM=offscreen "$build/bench/window_day" 100000 2>/dev/null
fi
