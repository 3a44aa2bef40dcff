#!/usr/bin/env bash
# Drives `orn` as a user does: a two-file game with a folder module runs the same from its
# plain folder and from every pack-scripts form; the command line's errors exit with their
# documented codes. Usage: run_forms.sh path/to/orn
set -uo pipefail
orn=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

mkdir -p "$work/game/lib/greet"
cat > "$work/game/Main.lua" <<'LUA'
local greet = require("lib.greet")
local hasLfs = pcall(require, "lfs")  -- how libraries probe for an optional module
local frames = 0
function Main() OrnFramework.OrnLog.Log(greet.hello("world"), OrnFramework.OrnLog.LogType.Game) end
function Update()
    frames = frames + 1
    if frames == 3 then Engine.Application.quit(7) end
end
LUA
echo 'return { hello = function(who) return "hello, " .. who .. "!" end }' > "$work/game/lib/greet/init.lua"

for form in plain folder-table --separate --loose; do
    dir="$work/game"
    if [[ $form != plain ]]; then
        dir="$work/out$form"
        extra=(); [[ $form == --* ]] && extra=("$form")
        "$orn" pack-scripts "$work/game" "$dir" "${extra[@]}" >/dev/null || check "pack $form" 0 $?
    fi
    out=$(NO_COLOR=1 "$orn" run "$dir" --fast 2>&1); code=$?
    check "$form: quit code" 7 "$code"
    check "$form: greeting" 1 "$(grep -c 'Game : hello, world!' <<<"$out")"
    check "$form: probing for a missing module logs no error" 0 "$(grep -c '^error:' <<<"$out")"
    check "$form: development mode line" "$([[ $form == plain ]] && echo 1 || echo 0)" \
        "$(grep -c 'development mode: running the plain scripts of' <<<"$out")"
done

"$orn" run "$work/absent" >/dev/null 2>&1; check "missing DATA_DIR" 3 $?
mkdir "$work/empty"
out=$("$orn" run "$work/empty" --fast 2>&1); check "no Main.lua" 1 $?
check "no Main.lua names the places" 1 "$(grep -c "Main.lua not found; looked in $work/empty/Main.lua, $work/empty/Scripts/Main.lua" <<<"$out")"
check "the installed package is looked for in DATA_DIR, not the current folder" 1 \
    "$(grep -cF "or $work/empty!assets/Assets/Scripts/scripts.data" <<<"$out")"

# Main.lua in the encodings teams save in: any bytes in comments and strings run as stock Lua
# runs them; a UTF-16 file is refused with what to do about it.
for encoding in latin1 gbk utf16; do
    mkdir -p "$work/$encoding"
    case $encoding in
    latin1) printf -- '-- caf\xe9\nfunction Update() Engine.Application.quit(5) end\n' ;;
    gbk) printf 'local name = "\xc4\xe3\xba\xc3"\nfunction Update() Engine.Application.quit(#name + 1) end\n' ;;
    utf16) printf 'function Update() end\n' | iconv -f UTF-8 -t UTF-16 ;;
    esac > "$work/$encoding/Main.lua"
done
out=$(NO_COLOR=1 "$orn" run "$work/latin1" --fast 2>&1); check "a Latin-1 comment runs" 5 $?
check "a Latin-1 comment: development mode" 1 "$(grep -c 'development mode' <<<"$out")"
NO_COLOR=1 "$orn" run "$work/gbk" --fast >/dev/null 2>&1; check "a GBK literal runs, its bytes intact" 5 $?
out=$(NO_COLOR=1 "$orn" run "$work/utf16" --fast 2>&1); check "UTF-16 fails the boot" 1 $?
check "UTF-16 says why" 1 "$(grep -c 'Main.lua is not UTF-8 or Latin text: UTF-16 byte-order mark' <<<"$out")"
"$orn" run --frames x >/dev/null 2>&1; check "usage mistake" 2 $?
"$orn" pack-scripts "$work/absent" "$work/o" >/dev/null 2>&1; check "pack-scripts missing SRC_DIR" 3 $?
for help in "--help" "run --help" "pack-scripts --help" "api --help" "--version"; do
    # shellcheck disable=SC2086
    "$orn" $help >/dev/null; check "orn $help" 0 $?
done

mkdir -p "$work/faulty"
printf 'function Main() OrnFramework.OrnLog.LogError("bad", 4) end\nfunction Update() Engine.Application.quit(0) end\n' \
    > "$work/faulty/Main.lua"
"$orn" run "$work/faulty" --fast >/dev/null 2>&1; check "an error without --strict" 0 $?
"$orn" run "$work/faulty" --fast --strict >/dev/null 2>&1; check "an error with --strict" 4 $?
out=$(ORN_LOG_LEVEL=error "$orn" run "$work/faulty" --fast 2>&1)
check "ORN_LOG_LEVEL=error keeps errors only" "0 1" "$(grep -c '^Game\|^Object' <<<"$out") $(grep -c '^error: Script : bad' <<<"$out")"
out=$("$orn" run "$work/faulty" --fast --log-level warning 2>&1)
check "--log-level warning drops information" 0 "$(grep -c '^Object' <<<"$out")"
out=$(NO_COLOR=1 "$orn" run "$work/faulty" --fast --log-category game,Network 2>&1)
check "--log-category keeps its categories and every error" "0 1 1" \
    "$(grep -c '^Object\|^Script' <<<"$out") $(grep -c '^Game : ANDROID!!' <<<"$out") $(grep -c '^error: Script : bad' <<<"$out")"
"$orn" run "$work/faulty" --log-category Sounds >/dev/null 2>&1; check "--log-category refuses an unknown one" 2 $?
printf 'function Update()\n OrnFramework.OrnLog.Log("net debug " .. tostring(OrnFramework.OrnConfig.isDebugNetWork and OrnFramework.OrnConfig.isDebugNetWorkInDeep), OrnFramework.OrnLog.LogType.Game)\n Engine.Application.quit(0)\nend\n' > "$work/faulty/Main.lua"
out=$(NO_COLOR=1 "$orn" run "$work/faulty" --fast --debug-net 2>&1)
check "--debug-net switches the network traces on" 1 "$(grep -c 'Game : net debug true' <<<"$out")"
out=$(NO_COLOR=1 "$orn" run "$work/faulty" --fast 2>&1)
check "the exit line prints once" 1 "$(grep -c '卸载游戏!!' <<<"$out")"

out=$("$orn" api transformex); check "orn api PATTERN" "1 0" \
    "$(grep -c 'Find  *function (inObjID: integer, n: string) -> integer' <<<"$out") $(grep -c '^OrnFramework' <<<"$out")"
"$orn" api TransformEx --json | python3 -c 'import json, sys; print(json.load(sys.stdin)["LuaUtils.TransformEx"]["members"]["Find"]["signature"])' \
    > "$work/api"; check "orn api --json" "(inObjID: integer, n: string) -> integer" "$(cat "$work/api")"
"$orn" api nothing-matches-this >/dev/null 2>&1; check "orn api with no match" 3 $?

report_checks run_forms
