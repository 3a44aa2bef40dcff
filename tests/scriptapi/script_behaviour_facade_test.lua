-- ScriptBehaviourEx and the SendMessage family over script-table behaviours. What needs
-- frames to pass (timers, later routine steps) is driven from script_behaviour_frames_test.cpp.
local checks = require("checks")
local fails = checks.fails
local U, F = LuaUtils, OrnFramework
local T = {}


-- A scene object with a script-table behaviour whose method `hit` logs into `seen`.
local function scripted(name, seen, parent)
    local so = Engine.SceneObject.New(name)
    if parent then so.transform:SetParent(parent.so.transform) end
    local methods = { name = name }
    function methods:hit(...)
        seen[#seen + 1] = self.name .. (select("#", ...) > 0 and ("=" .. tostring((...))) or "")
    end
    local b = F.OrnBehaviour.link(so, F.OrnTable(methods), false)
    return { so = so, id = U.Core.AddObject(so), bid = U.Core.AddObject(b), b = b, methods = methods }
end

-- root > child > grandchild, and root > off (inactive)
local function tree(seen)
    local root = scripted("root", seen)
    local child = scripted("child", seen, root)
    local grandchild = scripted("grandchild", seen, child)
    local off = scripted("off", seen, root)
    off.so:SetActive(false)
    return root, child, grandchild, off
end

function T.each_message_operation_reaches_the_objects_it_names()
    local seen = {}
    local root, child, grandchild = tree(seen)
    local cases = {
        {"SendMessage", child, "child"},
        {"SendMessageUpwards", grandchild, "grandchild child root"},
        {"BroadcastMessage", root, "root child grandchild"},
        {"BroadcastMessage", grandchild, "grandchild"},
    }
    for _, facade in ipairs({"SceneObjectEx", "ComponentEx"}) do
        for _, c in ipairs(cases) do
            local op, target, want = c[1], c[2], c[3]
            for k in pairs(seen) do seen[k] = nil end
            local id = facade == "SceneObjectEx" and target.id or target.bid
            U[facade][op](id, "hit")
            assert(table.concat(seen, " ") == want, facade .. "." .. op .. ": " .. table.concat(seen, " "))
        end
    end
end

function T.the_value_reaches_the_method_as_the_script_passed_it()
    local got = {}
    local t = scripted("values", {})
    function t.methods:take(...) got = { n = select("#", ...), v = (...) } end
    local shared = { 1, 2 }
    local cases = { {shared}, {"text"}, {42}, {true}, {nil} }
    for i, c in ipairs(cases) do
        U.SceneObjectEx.SendMessage(t.id, "take", c[1])
        assert(got.n == 1 and got.v == c[1], "case " .. i .. ": " .. tostring(got.v))
    end
    U.SceneObjectEx.SendMessage(t.id, "take")
    assert(got.n == 0, "the form without a value passes none")
    U.ComponentEx.BroadcastMessage(t.bid, "take", shared, U.SendMessageOptions.RequireReceiver)
    assert(got.v == shared, "a table keeps its identity")
end

function T.options_pick_whether_a_missing_receiver_is_an_error()
    local t = scripted("options", {})
    local O = U.SendMessageOptions
    for _, op in ipairs({"SendMessage", "SendMessageUpwards", "BroadcastMessage"}) do
        fails(op .. " nothing has no receiver!", U.SceneObjectEx[op], t.id, "nothing")
        fails(op .. " nothing has no receiver!", U.SceneObjectEx[op], t.id, "nothing", 1)
        fails(op .. " nothing has no receiver!", U.ComponentEx[op], t.bid, "nothing", O.RequireReceiver)
        fails(op .. " nothing has no receiver!", U.ComponentEx[op], t.bid, "nothing", "v", 0)
        U.SceneObjectEx[op](t.id, "nothing", O.DontRequireReceiver)
        U.SceneObjectEx[op](t.id, "nothing", "v", O.DontRequireReceiver)
        U.ComponentEx[op](t.bid, "nothing", {}, 1)
    end
    fails("no overload", U.SceneObjectEx.SendMessage, t.id, "hit", "v", 2)
end

function T.messages_reach_disabled_behaviours_but_not_inactive_objects()
    local seen = {}
    local root, child, grandchild, off = tree(seen)
    U.BehaviourEx.set_enabled(child.bid, false)
    U.SceneObjectEx.BroadcastMessage(root.id, "hit", 7)
    assert(table.concat(seen, " ") == "root=7 child=7 grandchild=7", table.concat(seen, " "))
    fails("SendMessage hit has no receiver!", U.SceneObjectEx.SendMessage, off.id, "hit")
    for k in pairs(seen) do seen[k] = nil end
    U.SceneObjectEx.SendMessageUpwards(off.id, "hit")
    assert(table.concat(seen, " ") == "root", "an inactive object is skipped, its active parent is not")
end

function T.a_failing_method_counts_as_received_and_is_logged()
    local t = scripted("faulty", {})
    function t.methods:boom() error("boom fault") end
    U.SceneObjectEx.SendMessage(t.id, "boom")  -- no "has no receiver!" error
end

function T.script_behaviour_members_and_their_base_facades()
    local t = scripted("members", {})
    local S = U.ScriptBehaviourEx
    assert(S.get_useGUILayout(t.bid) == true)
    S.set_useGUILayout(t.bid, false)
    assert(S.get_useGUILayout(t.bid) == false)
    assert(S.get_enabled(t.bid) == true and S.get_isActiveAndEnabled(t.bid) == true, "BehaviourEx members")
    assert(S.get_sceneObject(t.bid) == t.id, "ComponentEx members")
    local made = S._ctor(t.id)
    assert(U.BehaviourEx.get_enabled(made) and U.ComponentEx.GetComponent(made, "ScriptBehaviour") == made)
    fails("not a ScriptBehaviour", S.get_useGUILayout, t.id)
    S.print(0, "printed")  -- static: the first argument is not resolved
end

function T.invoke_timers_are_listed_until_cancelled()
    local t = scripted("timers", {})
    local S = U.ScriptBehaviourEx
    assert(S.IsInvoking(t.bid) == false)
    S.Invoke(t.bid, "hit", 5)
    S.InvokeRepeating(t.bid, "tick", 1, 0.5)
    assert(S.IsInvoking(t.bid) and S.IsInvoking(t.bid, "hit") and S.IsInvoking(t.bid, "tick"))
    assert(not S.IsInvoking(t.bid, "other"))
    S.CancelInvoke(t.bid, "hit")
    assert(not S.IsInvoking(t.bid, "hit") and S.IsInvoking(t.bid, "tick"))
    S.CancelInvoke(t.bid)
    assert(not S.IsInvoking(t.bid))
    fails("repeat rate", S.InvokeRepeating, t.bid, "tick", 0, 0)
    fails("not finite", S.Invoke, t.bid, "tick", 0 / 0)
end

function T.routines_start_at_once_and_stop_by_name_handle_or_enumerator()
    local t = scripted("routines", {})
    local S = U.ScriptBehaviourEx
    local steps = {}
    function t.methods:walk(tag)
        steps[#steps + 1] = "walk:" .. tostring(tag)
        coroutine.yield()
        steps[#steps + 1] = "walk again"
    end
    function t.methods:quick() steps[#steps + 1] = "quick" end
    local handle = S.StartRoutine(t.bid, "walk")
    local withValue = S.StartRoutine(t.bid, "walk", 3)
    assert(table.concat(steps, " ") == "walk:nil walk:3", table.concat(steps, " "))
    assert(type(handle) == "userdata" and type(withValue) == "userdata", "routine handles cross unchanged")
    assert(S.StartRoutine(t.bid, "quick") ~= nil, "a routine that ends at once still answers a handle")
    assert(S.StartRoutine(t.bid, "missing") == nil, "no such method")
    local co = coroutine.create(function() coroutine.yield() end)
    assert(S.StartRoutine(t.bid, co) ~= nil)
    assert(S.StartRoutine(t.bid, function() coroutine.yield() end) ~= nil)
    function t.methods:outer()
        steps[#steps + 1] = "outer"
        S.StartRoutine(t.bid, "walk", "inner")  -- from inside a running coroutine
        coroutine.yield()
    end
    for k in pairs(steps) do steps[k] = nil end
    S.StartRoutine(t.bid, "outer")
    assert(table.concat(steps, " ") == "outer walk:inner", table.concat(steps, " "))
    S.StopRoutine(t.bid, handle)
    S.StopRoutine(t.bid, "walk")
    S.StopRoutine(t.bid, co)
    S.StopAllRoutines(t.bid)
    fails("no overload", S.StartRoutine, t.bid, {})
    fails("no overload", S.StopRoutine, t.bid, 5)
    U.BehaviourEx.set_enabled(t.bid, false)
    assert(S.StartRoutine(t.bid, "walk") == nil, "a disabled behaviour starts no routine")
end

return T
