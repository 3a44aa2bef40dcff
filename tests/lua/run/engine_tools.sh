#!/bin/sh
# Runs the engine-tools script tree twice through `orn run` on one fresh data folder, the
# second time as iOS: what the first run persisted must be there for the second. The folder
# starts with a damaged preferences file, which the first run must boot past.
# usage: engine_tools.sh ORN SCRIPT_DIR
set -eu
orn=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$orn" pack-scripts "$2" "$data" --loose
printf 'not a store\000\001\n' >"$data/preferences.txt"
"$orn" run "$data" --fast --frames 10
"$orn" run "$data" --fast --frames 10 --platform ios
