#!/usr/bin/env bash
# Remakes the seed clips of the VideoDecode fuzzer with the content tool:
#   tests/fuzz/corpus/make-video-seeds.sh build/tools/cobalt-pack
# One second at 2 frames a second in each container the players take, and
# the MP4 cut short after its first kilobyte.
set -euo pipefail
pack=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)/VideoDecode
mkdir -p "$here"
for ext in mp4 avi webm; do
  "$pack" video-clip "$here/clip.$ext" 1 2 > /dev/null
done
head -c 1024 "$here/clip.mp4" > "$here/cut.mp4"
printf 'not a video\n' > "$here/not-a-video.txt"
: > "$here/empty"
