#!/bin/sh
# Runs the update example against a local `orn devserver` that cuts every answer after
# 4000 bytes, so the download has to resume many times. Usage: run.sh ORN OUT_DIR [run options]
set -eu
orn=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out/www/res/art" "$out/www/res/text"
head -c 20000 /dev/urandom > "$out/www/res/art/tiles.bin"
head -c 3000 /dev/urandom > "$out/www/res/art/icon.bin"
printf 'welcome\n' > "$out/www/res/text/hello.txt"
(cd "$out/www/res" && md5sum art/tiles.bin art/icon.bin text/hello.txt | awk '{print $2, $1}') > "$out/www/update.md5"
(cd "$out/www" && zip -q -r update.zip res && tar -czf update.tar.gz -C res .)
"$orn" pack-scripts "$here" "$out/game" > /dev/null
"$orn" devserver --root "$out/www" --port-file "$out/port" --cut-after 4000 > "$out/devserver.log" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$out/port" ] && break; sleep 0.1; done
echo "http://127.0.0.1:$(cat "$out/port")/" > "$out/game/server.txt"
"$orn" run "$out/game" --fast "$@"
