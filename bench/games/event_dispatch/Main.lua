-- Event dispatch as a game's own scripts feel it: one event posted from Lua to N script
-- listeners, beside a plain Lua loop that pcalls the same N functions. Logs one line per N
--   "dispatch N listeners: posted X ns per listener, pcall loop Y ns per listener"
-- (interpreted on LuaJIT too, as the host's own loop runs)
-- and quits with 0. bench/report reads the lines.
local E, D = OrnFramework.OrnEventManager, OrnFramework.OrnDelegate

local EVENT = 7001
local ROUNDS = 20000

hits = 0

-- CPU nanoseconds per call of `body` over `rounds` rounds of `count` calls, the best of three.
local function perCall(rounds, count, body)
    local best = math.huge
    for _ = 1, 3 do
        local start = os.clock()
        body(rounds)
        best = math.min(best, os.clock() - start)
    end
    return best / (rounds * count) * 1e9
end

local function measure(count)
    local functions = {}
    for i = 1, count do
        functions[i] = function(n) hits = hits + n end
        E.addListener(EVENT, "listener" .. i, D(functions[i]))
    end
    local args = { 1 }
    local posted = perCall(ROUNDS / count * 10, count, function(rounds)
        for _ = 1, rounds do E.postEvent(EVENT, args) end
    end)
    -- Interpreted, as the host's own loop is: compiled, LuaJIT would inline the listeners.
    local loop = function(rounds)
        for _ = 1, rounds do
            for i = 1, count do pcall(functions[i], 1) end
        end
    end
    if jit then jit.off(loop) end
    local looped = perCall(ROUNDS / count * 10, count, loop)
    for i = 1, count do E.removeListener(EVENT, "listener" .. i) end
    OrnFramework.OrnLog.Log(string.format("dispatch %d %s: posted %.1f ns per listener, pcall loop %.1f ns per listener",
        count, count == 1 and "listener" or "listeners", posted, looped))
end

function Main() end

function Update()
    if Engine.Time.frameCount < 2 then return end
    for _, count in ipairs({ 1, 10, 100 }) do measure(count) end
    Engine.Application.quit(0)
end
