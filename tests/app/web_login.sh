#!/bin/sh
# `orn run` boots examples/web_login, which logs in to `orn devserver` on loopback and
# quits with 0 once it has read the decrypted answer. Usage: web_login.sh ORN SOURCE_DIR
# [devserver options...]; ORN_DES_KEY, when set, reaches both programs.
set -eu
orn=$1
src=$2
shift 2
work=$(mktemp -d)
# Made before the server starts: the loop below may read it before the server has written.
: >"$work/devserver.log"
"$orn" devserver "$@" >"$work/devserver.log" 2>&1 &
devserver=$!
trap 'kill $devserver 2>/dev/null || true; wait $devserver 2>/dev/null || true; rm -rf "$work"' EXIT
port=
for _ in $(seq 200); do
    port=$(sed -n 's|^web endpoint: http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/devserver.log")
    [ -n "$port" ] && break
    sleep 0.05
done
[ -n "$port" ] || { echo "the devserver did not start:"; cat "$work/devserver.log"; exit 1; }
"$orn" pack-scripts "$src/examples/web_login" "$work/game" >/dev/null
code=0
ORN_WEB_URL="http://127.0.0.1:$port/login" "$orn" run "$work/game" --realtime --frames 300 || code=$?
echo "exit=$code"
