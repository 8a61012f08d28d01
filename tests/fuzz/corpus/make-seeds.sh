#!/usr/bin/env bash
# Remakes the seed inputs of the AssetBundle and KbndHeader fuzzers with the
# content tool:  tests/fuzz/corpus/make-seeds.sh build/tools/cobalt-pack
set -euo pipefail
pack=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/content/panel" "$work/empty" "$here/AssetBundle" "$here/KbndHeader"
printf 'return { title = "launch" }\n' > "$work/content/main.lua"
printf '\x89PNG\r\n\x1a\n....' > "$work/content/panel/LaunchBg.png"
printf '{"root": {"name": "LaunchBg", "components": []}}\n' > "$work/content/panel/LaunchBg.prefab"
printf '{"strings": ["ui"], "datas": []}\n' > "$work/content/ab_mapping.asset"

# Bundles: no prefix, the prefix of "abc" (98 bytes), no entries.
"$pack" bundle "$work/content" "$here/AssetBundle/plain.bundle" --offset 0 > /dev/null
"$pack" bundle "$work/content" "$here/AssetBundle/prefixed.bundle" --offset-name abc > /dev/null
"$pack" bundle "$work/empty" "$here/AssetBundle/empty.bundle" --offset 0 > /dev/null

# Protected bundles for "config_ab_mapping" (offset 103): a real one, one cut
# after the magic (offset + 4 bytes) and one with a 5-byte payload.
"$pack" keygen "$work/key"
"$pack" bundle "$work/content" "$work/inner.bundle" --offset 0 > /dev/null
"$pack" encrypt-bundle --key "$work/key" --id config/config_ab_mapping "$work/inner.bundle" \
  "$here/KbndHeader/config_ab_mapping" --offset-name config_ab_mapping > /dev/null
head -c 103 /dev/zero > "$here/KbndHeader/magic-only"
printf 'KBND' >> "$here/KbndHeader/magic-only"
head -c 103 /dev/zero > "$here/KbndHeader/five-byte-payload"
printf 'KBND\x01' >> "$here/KbndHeader/five-byte-payload"
