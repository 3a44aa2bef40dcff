-- Events and callbacks as scripts use them: tags, one-shot listeners, bound self tables.
local F = OrnFramework
local E = F.OrnEventManager
local T = {}

local function recorder()
    local seen = {}
    return seen, function(tag, result)
        return function(...)
            local parts = {}
            for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
            seen[#seen + 1] = tag .. "(" .. table.concat(parts, ",") .. ")"
            return result
        end
    end
end

function T.delegate_argument_order()
    local self = { name = "T" }
    local got
    local d = F.OrnDelegate(function(...) got = { ... } end, self, 5)
    d:call({ "a", "b" })
    assert(got[1] == self and got[2] == "a" and got[3] == "b" and got[4] == 5)
    local d2 = F.OrnDelegate(function(...) got = { ... } end, 5)
    d2:call({ "a", "b" })
    assert(got[1] == "a" and got[2] == "b" and got[3] == 5)
    local d3 = F.OrnDelegate(function(...) got = { n = select("#", ...) } end)
    d3:call()
    assert(got.n == 0)
    assert(F.OrnDelegate(7):call({ 1 }) == nil, "neither a function nor a host callable calls nothing")
    d:clear()
    assert(d:call({}) == nil)
end

function T.dispatch_order_one_shot_and_catch_all()
    E.clear()
    local seen, make = recorder()
    local id = F.OrnEventType.event_Game_Start
    E.addListener(id, "a", F.OrnDelegate(make("a", false)))
    E.addListener(id, "once", F.OrnDelegate(make("once", true)))
    E.addListener(F.OrnEventType.event_logic, "all", F.OrnDelegate(make("all", false)))
    E.postEvent(id, { 1 })
    E.postEvent(id, { 2 })
    assert(table.concat(seen, " ") == "a(1) once(1) all(1) a(2) all(2)", table.concat(seen, " "))
    assert(E.findEventData(id, "once") == nil, "a finished listener is swept")
    E.clear()
end

function T.same_tag_replaces_and_tags_are_per_id()
    E.clear()
    local seen, make = recorder()
    E.addListener(6, "ui", F.OrnDelegate(make("first", false)))
    E.addListener(6, "ui", F.OrnDelegate(make("second", false)))
    E.addListener(7, "ui", F.OrnDelegate(make("other", false)))
    E.postEvent(6, {})
    E.postEvent(7, {})
    assert(table.concat(seen, " ") == "second() other()", table.concat(seen, " "))
    assert(E.removeListener(6, "ui") == true)
    assert(E.removeListener(99, "ui") == false)
    assert(E.findEventData(6, "") == nil)
    E.clear()
end

function T.replacement_from_inside_a_callback_stays_in_bounds()
    E.clear()
    local seen, make = recorder()
    E.addListener(8, "x", F.OrnDelegate(function()
        seen[#seen + 1] = "old"
        E.addListener(8, "x", F.OrnDelegate(make("new", false)))
        return false
    end))
    E.addListener(8, "y", F.OrnDelegate(make("y", false)))
    E.postEvent(8, {})
    E.postEvent(8, {})
    assert(table.concat(seen, " ") == "old y() y() new()", table.concat(seen, " "))
    E.clear()
end

function T.posting_the_catch_all_walks_it_twice()
    E.clear()
    local seen, make = recorder()
    E.addListener(2, "all", F.OrnDelegate(make("all", false)))
    E.postEvent(2, {})
    assert(table.concat(seen, " ") == "all() all()")
    E.clear()
end

function T.a_non_boolean_result_is_an_error()
    E.clear()
    E.addListener(9, "bad", F.OrnDelegate(function() return 1 end))
    assert(not pcall(E.postEvent, 9, {}))
    E.clear()
    -- nil is a result (not a boolean); returning nothing keeps the listener.
    E.addListener(9, "nil", F.OrnDelegate(function() return nil end))
    assert(not pcall(E.postEvent, 9, {}), "an explicit nil is an error")
    E.clear()
    local calls = 0
    E.addListener(9, "nothing", F.OrnDelegate(function() calls = calls + 1 end))
    E.postEvent(9, {})
    E.postEvent(9, {})
    assert(calls == 2, "a listener returning nothing stays")
    E.clear()
end

function T.bound_self_table_method()
    E.clear()
    local panel = { opened = 0 }
    function panel:onOpen(which) self.opened = self.opened + which return true end
    E.addListener(13, "panel", F.OrnDelegate(panel.onOpen, panel))
    E.postEvent(13, { 4 })
    E.postEvent(13, { 4 })
    assert(panel.opened == 4, "one-shot: called once")
    E.clear()
end

function T.delegates_take_script_handles_as_what_they_hold()
    local got
    local f = function(...) got = { n = select("#", ...), ... } end
    F.OrnDelegate(F.OrnFunction(f)):call({ "x" })
    assert(got and got[1] == "x", "a function handle is called")
    local t = { name = "self" }
    local handle = F.OrnTable(t)
    local d = F.OrnDelegate(f, handle, 5)
    got = nil
    d:call({ "a" })
    assert(got.n == 3 and got[1] == t and got[2] == "a" and got[3] == 5, "the handle's table comes first")
    assert(F.OrnTable.conventFromObj(handle):getData() == t, "a handle converts like its table")
    assert(F.OrnTable.tryGetReturnTable({ 1, handle }):getData() == t)
    d:clear()
    assert(not handle:isValid(), "clear() releases the bound table")
    assert(d:call({}) == nil)
end

function T.the_newest_listener_for_a_tag_is_the_live_one()
    E.clear()
    local id = F.OrnEventType.event_Game_Start
    local calls = 0
    local listener
    listener = F.OrnEventListener(id, "self", F.OrnDelegate(function()
        calls = calls + 1
        E.addListener(listener) -- the same object again, from its own callback
        return false
    end))
    E.addListener(listener)
    E.postEvent(id, {})
    E.postEvent(id, {})
    assert(calls == 2, "re-added from its own callback it stays live: " .. calls)
    assert(#E.findEventList(id) == 1)

    local first = F.OrnEventListener(id, "tag", F.OrnDelegate(function() calls = calls + 10 return false end))
    local second = F.OrnEventListener(id, "tag", F.OrnDelegate(function() calls = calls + 100 return false end))
    E.addListener(first)
    E.addListener(F.OrnEventListener(id, "other", F.OrnDelegate(function()
        E.addListener(second) -- replaces `first` during a walk
        assert(E.findEventData(id, "tag") == second, "the removed one is never found")
        return true
    end)))
    E.postEvent(id, {})
    E.addListener(first) -- the replaced one, added again before and after a sweep
    assert(E.findEventData(id, "tag") == first)
    calls = 0
    E.postEvent(id, {})
    assert(calls == 11, "the re-added listener is live and replaced `second`: " .. calls)
    E.clear()
end

-- Each case sets listeners up on one id (their callbacks change the board while it is walked),
-- then the id is posted twice; `want` is every call of both posts in order.
function T.a_walk_under_changes_made_by_its_own_callbacks()
    local id = 20
    local cases = {
        { "a listener removes a later one", "a b(x) a b(x)", function(seen, make)
            E.addListener(id, "a", F.OrnDelegate(function() seen[#seen + 1] = "a" E.removeListener(id, "c") return false end))
            E.addListener(id, "b", F.OrnDelegate(make("b", false)))
            E.addListener(id, "c", F.OrnDelegate(make("c", false)))
        end },
        { "a listener removes itself", "a b(x) b(x)", function(seen, make)
            local own
            own = E.addListener(id, "a", F.OrnDelegate(function() seen[#seen + 1] = "a" E.removeListener(own) return false end))
            E.addListener(id, "b", F.OrnDelegate(make("b", false)))
        end },
        { "a listener adds one: called from the next post", "a a new(x)", function(seen, make)
            local added = false
            E.addListener(id, "a", F.OrnDelegate(function()
                seen[#seen + 1] = "a"
                if not added then added = true E.addListener(id, "new", F.OrnDelegate(make("new", false))) end
                return false
            end))
        end },
        { "a listener posts the same id again", "a a b(inner) b(x) a b(x)", function(seen, make)
            local nested = false
            E.addListener(id, "a", F.OrnDelegate(function()
                seen[#seen + 1] = "a"
                if not nested then nested = true E.postEvent(id, { "inner" }) end
                return false
            end))
            E.addListener(id, "b", F.OrnDelegate(make("b", false)))
        end },
        { "a listener finishes a later one through its check", "a b(y) a b(y)", function(seen, make)
            local later = F.OrnEventListener(id, "b", F.OrnDelegate(make("b", true)))
            E.addListener(id, "a", F.OrnDelegate(function() seen[#seen + 1] = "a" later:check({ "y" }) return false end))
            E.addListener(later)
        end },
        { "a listener releases its own listener", "a b(x) b(x)", function(seen, make)
            local own
            own = E.addListener(id, "a", F.OrnDelegate(function() seen[#seen + 1] = "a" own:clear() return false end))
            E.addListener(id, "b", F.OrnDelegate(make("b", false)))
        end },
        { "a listener clears the board", "a", function(seen, make)
            E.addListener(id, "a", F.OrnDelegate(function() seen[#seen + 1] = "a" E.clear() return false end))
            E.addListener(id, "b", F.OrnDelegate(make("b", false)))
        end },
        { "a listener adds an extra to a later one's delegate", "a b(x,1,2) a b(x,1,2)", function(seen, make)
            local later = F.OrnDelegate(make("b", false), 1)
            local added = false
            E.addListener(id, "a", F.OrnDelegate(function()
                seen[#seen + 1] = "a"
                if not added then added = true later:addParmas(2) end
                return false
            end))
            E.addListener(id, "b", later)
        end },
        { "a listener clears the function handle of a later one", "a a", function(seen, make)
            local handle = F.OrnFunction(make("b", false))
            E.addListener(id, "a", F.OrnDelegate(function()
                seen[#seen + 1] = "a"
                handle:clear()
                -- new references may take the cleared one's registry slot
                for i = 1, 8 do F.OrnFunction(make("stale", false)) end
                return false
            end))
            E.addListener(id, "b", F.OrnDelegate(handle))
        end },
        { "an error ends the post; the next one is whole", "a(x) bad a(x) bad once(x)", function(seen, make)
            local failed = false
            E.addListener(id, "a", F.OrnDelegate(make("a", false)))
            E.addListener(id, "bad", F.OrnDelegate(function()
                seen[#seen + 1] = "bad"
                if not failed then failed = true error("listener fault") end
                return false
            end))
            E.addListener(id, "once", F.OrnDelegate(make("once", true)))
        end },
    }
    for _, case in ipairs(cases) do
        local name, want, setUp = case[1], case[2], case[3]
        E.clear()
        local seen, make = recorder()
        setUp(seen, make)
        for _ = 1, 2 do pcall(E.postEvent, id, { "x" }) end
        local got = table.concat(seen, " ")
        assert(got == want, name .. ": " .. got)
    end
    E.clear()
end

return T
