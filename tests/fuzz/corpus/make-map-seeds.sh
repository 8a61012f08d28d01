#!/usr/bin/env bash
# Remakes the seed inputs of the map-file fuzzers with the content tool:
#   tests/fuzz/corpus/make-map-seeds.sh build/tools/cobalt-pack
# MapSetting and MapItem take the files (MapItem behind one byte choosing the
# layer settings), MapMask one width byte and the file, MapTerrainChunk a
# little-endian block position and the terrain file.
set -euo pipefail
pack=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$pack" map "$root/samples/maps/world.json" "$work" > /dev/null
files="$work/map_world_config"
mkdir -p "$here/MapSetting" "$here/MapMask" "$here/MapItem" "$here/MapTerrainChunk"

cp "${files}_setting.bytes" "$here/MapSetting/world"
head -c 60 "${files}_setting.bytes" > "$here/MapSetting/cut-in-areas"
printf '\x01\x02\x00\x00' > "$here/MapSetting/newer-version"
{ head -c 52 "${files}_setting.bytes"; printf '\xff\xff\xff\x7f'; } > "$here/MapSetting/huge-count"

{ printf '\x40'; cat "${files}_mask.bytes"; } > "$here/MapMask/world"
{ printf '\x40'; head -c 100 "${files}_mask.bytes"; } > "$here/MapMask/short"
{ printf '\x0b'; printf '\x01\x01\x00\x00\x21\x43\x65'; } > "$here/MapMask/odd-width"

{ printf '\x00'; cat "${files}_item.bytes"; } > "$here/MapItem/world-no-layers"
{ printf '\x67'; cat "${files}_item.bytes"; } > "$here/MapItem/world-layers"
{ printf '\x00'; head -c 40 "${files}_item.bytes"; } > "$here/MapItem/cut-in-rules"
{ printf '\x00\x01\x01\x00\x00'; printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'; printf '\x02\x00\x00\x00'
  printf '\x05\x00\x00\x00\x00\x05\x00\x00\x00\x00'; } > "$here/MapItem/duplicate-attachment"

{ printf '\x00\x00\x00\x00'; cat "${files}_terrain.bytes"; } > "$here/MapTerrainChunk/first-block"
{ printf '\x23\x00\x00\x00'; cat "${files}_terrain.bytes"; } > "$here/MapTerrainChunk/second-block"
{ printf '\xff\xff\xff\xff'; cat "${files}_terrain.bytes"; } > "$here/MapTerrainChunk/negative-position"
{ printf '\x00\x00\x00\x00'; printf '\xff\xff\xff\x7f'; } > "$here/MapTerrainChunk/huge-count"

# The chunk build takes the same inputs as the terrain-chunk reader.
mkdir -p "$here/MapChunkBuild"
cp "$here"/MapTerrainChunk/* "$here/MapChunkBuild/"
