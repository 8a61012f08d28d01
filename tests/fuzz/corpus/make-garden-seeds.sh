#!/usr/bin/env bash
# Remakes the seed inputs of the garden-file fuzzers with the content tool:
#   tests/fuzz/corpus/make-garden-seeds.sh build/tools/cobalt-pack
# GardenItem takes the "item" file, GardenChunk a little-endian block
# position and the "terrain" file.
set -euo pipefail
pack=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$pack" map "$root/samples/maps/garden.json" "$work" > /dev/null
files="$work/map_garden_config"
mkdir -p "$here/GardenItem" "$here/GardenChunk"

cp "${files}_item.bytes" "$here/GardenItem/demo"
head -c 30 "${files}_item.bytes" > "$here/GardenItem/cut-in-items"
head -c 90 "${files}_item.bytes" > "$here/GardenItem/cut-in-masks"
printf '\x01\x02\x00\x00' > "$here/GardenItem/newer-version"
{ printf '\x01\x01\x00\x00\x14\x00\x00\x00\x0a\x00\x00\x00\x03\x00\x00\x00'; printf '\xff\xff\xff\x7f'; } > "$here/GardenItem/huge-count"
{ printf '\x01\x01\x00\x00\x01\x01\x00\x00\x0a\x00\x00\x00\x03\x00\x00\x00'; } > "$here/GardenItem/wide-map"

{ printf '\x00\x00\x00\x00'; cat "${files}_terrain.bytes"; } > "$here/GardenChunk/first-block"
{ printf '\x12\x00\x00\x00'; cat "${files}_terrain.bytes"; } > "$here/GardenChunk/second-block"
{ printf '\xff\xff\xff\xff'; cat "${files}_terrain.bytes"; } > "$here/GardenChunk/negative-position"
{ printf '\x00\x00\x00\x00'; printf '\xff\xff\xff\x7f'; } > "$here/GardenChunk/huge-count"
