-- Runaway recursion through the host: every road back into the scripts is counted, and past
-- the host's limit the innermost call fails as a script error instead of overflowing the C
-- stack. Each case recurses far deeper than the limit would allow, and records how deep it got.
local F = OrnFramework
local E = F.OrnEventManager
local T = {}

local kRunaway = 20000

-- The limit fails the call that crosses it, and the error reaches the outermost pcall (or
-- the host logs it, for the roads that log a failing listener and go on).
local function expectBounded(name, depth, ok, message)
    assert(depth >= 100, name .. ": stopped too early, at " .. depth)
    assert(depth < 1000, name .. ": not bounded, reached " .. depth)
    if not ok then
        local text = tostring(message)
        assert(text:find("nested too deep") or text:find("stack overflow"), name .. ": " .. text)
    end
end

function T.every_road_back_into_the_scripts_is_bounded()
    local god = F.OrnObject.sGetObject("GAME_GOD")
    local module = F.OrnModule()
    assert(module:register("recursing"))
    local roads = {}

    roads.delegate = function(depth)
        local d
        d = F.OrnDelegate(function(n)
            depth.n = n
            if n < kRunaway then d:call({ n + 1 }) end
        end)
        return pcall(d.call, d, { 1 })
    end
    roads.func = function(depth)
        local f
        f = F.OrnFunction(function(n)
            depth.n = n
            if n < kRunaway then f:call({ n + 1 }) end
        end)
        return pcall(f.call, f, { 1 })
    end
    roads.event = function(depth)
        E.clear()
        E.addListener(77, "deep", F.OrnDelegate(function(n)
            depth.n = n
            if n < kRunaway then E.postEvent(77, { n + 1 }) end
        end))
        local ok, message = pcall(E.postEvent, 77, { 1 })
        E.clear()
        return ok, message
    end
    roads.doString = function(depth)
        _G.recurseByString = function(n)
            depth.n = n
            if n < kRunaway then god:doString("recurseByString(" .. (n + 1) .. ")") end
        end
        local ok, message = pcall(recurseByString, 1)
        _G.recurseByString = nil
        return ok, message
    end
    roads.moduleMethod = function(depth)
        local tbl = {}
        function tbl:deeper(n)
            depth.n = n
            if n < kRunaway then module:callMethod("deeper", { module:getData(), n + 1 }) end
        end
        module:attachScript(F.OrnTable(tbl), false)
        return pcall(module.callMethod, module, "deeper", { module:getData(), 1 })
    end
    -- A module's message goes through the table's bound method.
    roads.boundMethod = function(depth)
        local tbl = {}
        function tbl:onMessage(n)
            depth.n = n
            if n < kRunaway then module:onMessage({ n + 1 }) end
        end
        module:attachScript(F.OrnTable(tbl), false)
        return pcall(module.onMessage, module, { 1 })
    end

    for _, name in ipairs({ "delegate", "func", "event", "doString", "moduleMethod", "boundMethod" }) do
        local depth = { n = 0 }
        local ok, message = roads[name](depth)
        expectBounded(name, depth.n, ok, message)
        -- The host is whole afterwards: the same road works at a normal depth.
        local again = F.OrnDelegate(function(x) return x * 2 end)
        assert(again:call({ 21 })[1] == 42, name .. ": the host still calls scripts")
    end
    module:unregister()
end

return T
