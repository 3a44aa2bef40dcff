#!/bin/sh
# As a user runs them: `orn devserver` with a reply table and verified check ids, and
# `orn run` of the client scripts in tests/lua/net against it (the exchange, then a burst).
# Prints each run's exit code.
set -eu
orn=$1
source_dir=$2
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

echo '{"replies": {"1": "00 00 02 CA FE"}, "otherwise": "echo"}' > "$work/replies.json"
"$orn" devserver --check-id-seed 4242 --replies "$work/replies.json" > "$work/server.log" &
server=$!
for _ in $(seq 100); do
  grep -q listening "$work/server.log" && break
  sleep 0.05
done
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
[ -n "$port" ] || { echo "the devserver did not start"; cat "$work/server.log"; exit 1; }

mkdir "$work/src"
cp "$source_dir/tests/lua/net/devserver_client.lua" "$work/src/Main.lua"
cp "$source_dir/tests/lua/net/devserver_connection.lua" "$work/src/"
echo "return {port = $port, seed = 4242, quit = true}" > "$work/src/devserver_endpoint.lua"
"$orn" pack-scripts "$work/src" "$work/game" > /dev/null
code=0
"$orn" run "$work/game" --realtime --frames 300 || code=$?
echo "exit=$code"

rm -rf "$work/game"
cp "$source_dir/tests/lua/net/devserver_burst.lua" "$work/src/Main.lua"
"$orn" pack-scripts "$work/src" "$work/game" > /dev/null
code=0
"$orn" run "$work/game" --realtime --frames 600 || code=$?
echo "burst exit=$code"
