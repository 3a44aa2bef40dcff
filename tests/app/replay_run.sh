#!/bin/bash
# Record and replay as a user does: `orn run --record` of examples/online_session against
# `orn devserver` (a web login, then messages over the game socket), the devserver stopped,
# then `orn run --replay`: the same log, line for line, timestamps aside. A damaged or cut
# tape is refused, and a game changed since the recording stops naming the frame and the
# difference. Usage: replay_run.sh ORN SOURCE_DIR
set -u
orn=$1
src=$2
. "$src/tests/support/checks.sh"
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

: >"$work/server.log"
"$orn" devserver >"$work/server.log" 2>&1 &
server=$!
web= game=
for _ in $(seq 200); do
    web=$(sed -n 's|^web endpoint: http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/server.log")
    game=$(sed -n 's|^devserver game: listening on 127.0.0.1:\([0-9]*\).*|\1|p' "$work/server.log")
    [ -n "$web" ] && [ -n "$game" ] && break
    sleep 0.05
done
[ -n "$web" ] && [ -n "$game" ] || { echo "the devserver did not start:"; cat "$work/server.log"; exit 1; }
export ORN_WEB_URL="http://127.0.0.1:$web/login" ORN_GAME_PORT=$game

# Timestamps aside: the log's clock is the only thing a replay may change.
untimed() { sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)? //' "$1"; }

cp -r "$src/examples/online_session" "$work/game"
code=0
"$orn" run "$work/game" --record "$work/run.tape" --frames 300 >"$work/recorded.log" 2>"$work/record.err" || code=$?
check "the recorded run ends well" 0 "$code"
check "the recorded run logged in and had both replies" 2 "$(grep -c -e 'logged in' -e 'reply 2 is' "$work/recorded.log")"

kill "$server"
wait "$server" 2>/dev/null
server=
code=0
# The environment the game read is in the tape too.
env -u ORN_WEB_URL -u ORN_GAME_PORT "$orn" run "$work/game" --replay "$work/run.tape" >"$work/replayed.log" 2>"$work/replay.err" || code=$?
check "the replay ends as the recording did" 0 "$code"
check "the replay logs what the recording logged" "" "$(diff <(untimed "$work/recorded.log") <(untimed "$work/replayed.log"))"
check "the replay says what it did" "orn: replayed $(sed -n 's/^orn: recorded \([0-9]*\) frames.*/\1/p' "$work/record.err") frames of $work/run.tape" "$(cat "$work/replay.err")"

size=$(stat -c %s "$work/run.tape")
head -c $((size - 5)) "$work/run.tape" >"$work/cut.tape"
cp "$work/run.tape" "$work/damaged.tape"
printf '\x5a' | dd of="$work/damaged.tape" bs=1 seek=$((size / 2)) conv=notrunc status=none
cmp -s "$work/run.tape" "$work/damaged.tape" &&
    printf '\xa5' | dd of="$work/damaged.tape" bs=1 seek=$((size / 2)) conv=notrunc status=none
for tape in cut damaged; do
    code=0
    "$orn" run "$work/game" --replay "$work/$tape.tape" >/dev/null 2>"$work/$tape.err" || code=$?
    check "a $tape tape is refused" 3 "$code"
done
check "the cut tape's error names the offset" 1 "$(grep -c "cut.tape: truncated record at offset [0-9]*:" "$work/cut.err")"
check "the damaged tape's error names the offset" 1 \
    "$(grep -c -e "damaged.tape: damaged record at offset [0-9]*:" -e "damaged.tape: truncated record at offset" "$work/damaged.err")"

# The game now logs in with another name: its first request differs from the recorded one.
sed -i 's/"hero" \.\. dice/"heroine" .. dice/' "$work/game/Main.lua"
code=0
"$orn" run "$work/game" --replay "$work/run.tape" >"$work/diverged.log" 2>"$work/diverged.err" || code=$?
check "a diverging replay exits 8" 8 "$code"
check "and names the frame and the difference" 1 \
    "$(grep -c "replay diverged at frame 0: the game sent a different HTTP request than recorded: recorded (frame 0) request 1: POST $ORN_WEB_URL with a [0-9]*-byte body '[^']*'; now request 1: POST $ORN_WEB_URL" "$work/diverged.err")"
check "the log has it as an error line" 1 "$(grep -c "error: .*replay diverged at frame 0" "$work/diverged.log")"

# Lines typed into the REPL are input too: the replay runs each in the frame it ran in, with
# no terminal, and prints the same answers (the frame number and the wall clock among them).
{
    printf 'Engine.Time.frameCount\n'
    sleep 0.3
    printf 'Engine.Time.frameCount, os.date("%%H:%%M:%%S"), os.time()\n'
    sleep 0.2
    printf 'Engine.Application.quit(3)\n'
} | "$orn" run "$src/tests/diagnostics/console_game" --repl --record "$work/repl.tape" --frames 900 >"$work/repl.log" 2>/dev/null
code=0
"$orn" run "$src/tests/diagnostics/console_game" --replay "$work/repl.tape" </dev/null >"$work/repl-replayed.log" 2>/dev/null || code=$?
check "the replayed REPL quits as the recorded one did" 3 "$code"
check "the REPL's answers were recorded" 2 "$(grep -c -E '^[0-9]+' "$work/repl.log")"
check "the replayed REPL answers the same in the same frames" "" "$(diff <(untimed "$work/repl.log") <(untimed "$work/repl-replayed.log"))"

# Downloads that resume after every cut and the unpacking of what they fetched: the replay
# fetches nothing, finds each file as the recording left it and sees each unpack end in the
# same frame (the recording is paced, so the replay must wait for them). The lines the download's worker thread logs are not the game's: left aside.
code=0
sh "$src/examples/update/run.sh" "$orn" "$work/update" --realtime --record "$work/update.tape" >"$work/update.log" 2>/dev/null ||
    code=$?
check "the recorded update ends well" 0 "$code"
code=0
"$orn" run "$work/update/game" --replay "$work/update.tape" >"$work/update-replayed.log" 2>/dev/null || code=$?
check "the replayed update ends well" 0 "$code"
worker='开始下载线程|下载文件的长度|剩余下载长度|下载完成'
check "the replayed update logs what the recorded one logged" "" \
    "$(diff <(untimed "$work/update.log" | grep -v -E "$worker") <(untimed "$work/update-replayed.log"))"
check "both downloaded, resumed and unpacked" 2 "$(grep -c -e 'update.zip interrupted at 20000 bytes' -e 'update: ok' "$work/update-replayed.log")"

# The microphone's sound and the platform side's messages: the replay hears the recorded tone
# with no --mic file and gets the Java side's message in the same frame.
platform=$src/tests/platform/run
"$orn" pack-scripts "$platform/scripts" "$work/platform" --loose >/dev/null
code=0
"$orn" run "$work/platform" --fast --mic "$platform/tone.wav" --fps 8 --frames 100 --record "$work/platform.tape" \
    >"$work/platform.log" 2>/dev/null || code=$?
check "the recorded platform run passes its checks" "0 1" "$code $(grep -c 'PLATFORM OK' "$work/platform.log")"
code=0
"$orn" run "$work/platform" --replay "$work/platform.tape" >"$work/platform-replayed.log" 2>/dev/null || code=$?
check "the replayed one too, without the WAV file" 0 "$code"
check "and logs the same" "" "$(diff <(untimed "$work/platform.log") <(untimed "$work/platform-replayed.log"))"
report_checks replay_run
