#!/bin/sh
# Runs a script folder twice through `orn run` on one fresh data folder, the second time
# as iOS: what the first run persisted must be there for the second.
# usage: run_twice.sh ORN SCRIPT_DIR
set -eu
orn=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$orn" pack-scripts "$2" "$data" --loose
"$orn" run "$data" --frames 10
"$orn" run "$data" --frames 10 --platform ios
