#!/usr/bin/env bash
# Remakes the seed corpora of the fuzzing programs (fuzz/<target>/) with the host's own tools:
# `orn pack-scripts` and `orn bundle` for the packages, a game run by `orn run` for the
# preferences file, the voice message and the asset file header, zip and tar for the
# archives. The network frames are written here byte by byte. Usage: fuzz/make_seeds.sh ORN
set -euo pipefail
orn=$(realpath "$1")
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # target, seed name, source file
  mkdir -p "$1" && cp "$3" "$1/$2"
}

"$orn" pack-scripts ../examples/routines "$work/packed" >/dev/null
seed script_package routines.data "$work/packed/Assets/Scripts/scripts.data"
"$orn" run "$work/packed" --frames 20 --record "$work/run.tape" >/dev/null 2>&1  # a short run: a seed
seed tape_file run.tape "$work/run.tape"
"$orn" bundle ../examples/assets/bundles "$work/bundles" >/dev/null
seed asset_bundle_index hero "$work/bundles/hero"  # entries, dependencies and sub-objects
seed asset_bundle_index AssetsManager "$work/bundles/AssetsManager"  # the manifest bundle

mkdir -p "$work/run" && cp seed_maker/Main.lua "$work/run/"
"$orn" run "$work/run" --mic ../tests/platform/run/tone.wav --fps 8 --frames 40 >/dev/null
seed preferences_file preferences.txt "$work/run/preferences.txt"
seed voice_decoder half_second.seed "$work/run/voice_decoder.seed"
seed assets_file_header hero.seed "$work/run/assets_file_header.seed"

mkdir -p "$work/tree/sub"
printf 'alpha\n' >"$work/tree/a.txt"
printf 'beta beta beta\n' >"$work/tree/sub/b.txt"
(cd "$work/tree" && zip -q -r ../tree.zip . && tar -czf ../tree.tar.gz .)
seed zip_entries tree.zip "$work/tree.zip"
seed tar_gz_entries tree.tar.gz "$work/tree.tar.gz"

# Two messages, each behind its 2-byte length.
printf '\x00\x05hello\x00\x03\x01\x02\x03' >"$work/messages"
seed message_reader two_messages.seed "$work/messages"
# First byte: bit 0 the prefix width (0: 2 bytes, 1: 4 bytes), the rest the receive size.
printf '\x06\x00\x03abc\x00\x01z' >"$work/frames2"
printf '\x0b\x00\x00\x00\x04ping\x00\x00\x00\x00' >"$work/frames4"
seed frame_cutter two_byte_prefix.seed "$work/frames2"
seed frame_cutter four_byte_prefix.seed "$work/frames4"
