#!/usr/bin/env bash
# How `orn run` keeps time and stops, driven as a user does: frames paced in wall time by
# default and as fast as possible with --fast; SIGINT and SIGTERM shut the game down cleanly
# (the scripts hear "release" and "onRemove", preferences are saved) and a second one ends it at
# once; the watchdog interrupts a script stuck in an endless loop. Usage: run_stops.sh path/to/orn
set -uo pipefail
orn=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"
log() { grep -c -- "$1" "$work/out" ; }

# Time: frame 10 at 30 fps is a third of a second of engine time in either mode; paced, at
# least nine frame lengths of wall time have passed since frame 1 (sleeping never ends early).
mkdir -p "$work/clock"
cat > "$work/clock/Main.lua" <<'LUA'
local function print(text) OrnFramework.OrnLog.Log(text, OrnFramework.OrnLog.LogType.Game) end
local first
function Update()
    local T = Engine.Time
    first = first or T.realtimeSinceStartup
    if T.frameCount == 10 then
        -- Nine paced steps of 1/30 s lie between the two reads (0.3 s), each read at its own point
        -- of its frame, so the wall time is checked with room: a fast run takes milliseconds.
        print(string.format("time %.4f waited %s", T.time, tostring(T.realtimeSinceStartup - first >= 0.25)))
        print(string.format("realtime %.4f", T.realtimeSinceStartup))
        Engine.Application.quit(0)
    end
end
LUA
NO_COLOR=1 "$orn" run "$work/clock" > "$work/out" 2>&1; check "paced: exit" 0 $?
check "paced: fixed-step engine time, wall time waited" 1 "$(log 'time 0.3333 waited true')"
check "paced: no fast-mode note" 0 "$(log 'fast mode')"
NO_COLOR=1 "$orn" run "$work/clock" --fast > "$work/out" 2>&1; check "fast: exit" 0 $?
check "fast: the device clock is the frames' sum" "1 1" "$(log 'time 0.3333 waited') $(log 'realtime 0.3333')"
check "fast: the note says I/O keeps wall time" 1 "$(log 'fast mode (--fast).*wall time')"

# Fast mode names an outside wait that outlasts its frames: two web requests and a download from a
# server that takes the connection and never answers stay pending; one line per kind says so,
# once, not per frame.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True); time.sleep(120)' > "$work/port" &
silent=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
mkdir -p "$work/waits"
cat > "$work/waits/Main.lua" <<LUA
local F = OrnFramework
function Main()
    for i = 1, 2 do
        local request = F.OrnNetwork_Http.sCreateRequest("http://127.0.0.1:$(cat "$work/port")/login",
            F.OrnDelegate(function() end))
        request:addField("user", "u" .. i)
        request:post()
        request:setConnectTimeout(60)
        request:register("login" .. i)
    end
    download = F.OrnDownload()
    download:register("download")
    download:downloadFile("http://127.0.0.1:$(cat "$work/port")/pack.zip", Engine.Application.persistentDataPath .. "/pack.zip", false)
end
function Update()
    if Engine.Time.frameCount == 400 then Engine.Application.quit(0) end
end
LUA
NO_COLOR=1 "$orn" run "$work/waits" --fast > "$work/out" 2>&1; check "fast waits: exit" 0 $?
check "fast waits: one line names the pending web request" 1 "$(log '^warning: Game : fast mode (--fast): a web request has been pending for 150 frames')"
check "fast waits: one line names the pending download" 1 "$(log '^warning: Game : fast mode (--fast): a download has been pending for 150 frames')"
check "fast waits: nothing else is said pending" 2 "$(log 'has been pending')"
kill $silent 2>/dev/null; wait $silent 2>/dev/null

# Stops: the game counts its runs in the preferences without saving them itself.
mkdir -p "$work/stop"
cat > "$work/stop/Main.lua" <<'LUA'
local function print(text) OrnFramework.OrnLog.Log(text, OrnFramework.OrnLog.LogType.Game) end
local T = OrnFramework.OrnEngineTools
local module
function Main()
    module = OrnFramework.OrnModule()
    module:register("Keeper")
    module:attachScript(OrnFramework.OrnTable({ onRemove = function() print("keeper heard onRemove") end }), true)
end
function Update()
    if Engine.Time.frameCount == 1 then
        T.setDataInt("runs", T.getDataInt("runs") + 1)
        print("ready after " .. T.getDataInt("runs") .. " run(s)")
    end
    if HANG then while true do end end
end
function OnHostMessage(sender, verb)
    if verb == "release" then print("heard release") end
    if verb == "start" then HANG = Engine.Application.persistentDataPath:find("hang") ~= nil end
end
LUA
cp -r "$work/stop" "$work/hang"

# Starts `orn run DIR ARGS...` in the background and waits for its first frame.
start() {
    NO_COLOR=1 "$orn" run "$@" --fast > "$work/out" 2>&1 &
    pid=$!
    for _ in $(seq 300); do grep -q "ready after" "$work/out" && return; sleep 0.05; done
    echo "FAIL: $1 never reached its first frame"; cat "$work/out"; failures=$((failures + 1))
}
# Waits for the run to end (a run that ignores the signal is killed after 20 s and fails).
finish() {
    for _ in $(seq 400); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    kill -9 $pid 2>/dev/null && echo "FAIL: the run ignored the signal"
    wait $pid
}
for signal in INT TERM; do
    start "$work/stop"
    kill -s $signal $pid; finish; code=$?
    check "SIG$signal: exit code" $((128 + $(kill -l $signal))) $code
    check "SIG$signal: the scripts hear the shutdown" "1 1" "$(log 'heard release') $(log 'keeper heard onRemove')"
    check "SIG$signal: the stop is logged" 1 "$(log 'stopping on ')"
done
NO_COLOR=1 "$orn" run "$work/stop" --fast --frames 1 > "$work/out" 2>&1
check "preferences saved by both stops" 1 "$(log 'ready after 3 run(s)')"

# A second signal ends a run whose script never returns (the watchdog is off).
start "$work/hang" --watchdog 0
kill -s INT $pid
sleep 0.2
kill -s INT $pid; finish; code=$?
check "second SIGINT: exits at once" 130 $code
check "second SIGINT: no shutdown reached the scripts" 0 "$(log 'heard release')"

# The watchdog: an endless loop (compiled, on LuaJIT) in one frame's Update is interrupted with
# an error naming the callback and the loop's place; the game goes on and quits.
mkdir -p "$work/loop"
cat > "$work/loop/Main.lua" <<'LUA'
local function spin()
    local n = 0
    while true do n = n + 1 end
end
function Update()
    local frame = Engine.Time.frameCount
    if frame == 2 then spin() end
    if frame == 3 then
        OrnFramework.OrnLog.Log("went on after the loop", OrnFramework.OrnLog.LogType.Game)
        Engine.Application.quit(0)
    end
end
LUA
NO_COLOR=1 timeout 60 "$orn" run "$work/loop" --fast --watchdog 0.5 > "$work/out" 2>&1; check "watchdog: exit" 0 $?
check "watchdog: the error names the callback and the limit" 1 "$(log '^error: Script : Update: .*watchdog: the script ran for more than 0.5 s')"
check "watchdog: the traceback shows the loop" 1 "$(log "Main.lua:3: in function 'spin'\|Main.lua:3: in upvalue 'spin'\|in function <.*Main.lua:1>")"
check "watchdog: the game goes on" 1 "$(log 'went on after the loop')"
# The watchdog covers the boot too: an endless loop in `Main` is interrupted with an error naming
# `Main`, with its traceback, and the game that did not boot exits as such.
mkdir -p "$work/boot_loop"
cat > "$work/boot_loop/Main.lua" <<'LUA'
function Main()
    local n = 0
    while true do n = n + 1 end
end
LUA
NO_COLOR=1 timeout 60 "$orn" run "$work/boot_loop" --watchdog 0.5 > "$work/out" 2>&1; check "watchdog at boot: the game did not boot" 1 $?
check "watchdog at boot: the error names Main" 1 "$(log '^error: Script : Main: .*watchdog: the script ran for more than 0.5 s')"
check "watchdog at boot: the traceback shows the loop" 1 "$(log 'Main.lua:3: in function .Main.\|in function <.*Main.lua:1>')"
"$orn" run "$work/loop" --watchdog -1 > /dev/null 2>&1; check "watchdog: a negative limit is a usage mistake" 2 $?

report_checks run_stops
