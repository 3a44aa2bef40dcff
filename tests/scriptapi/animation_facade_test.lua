-- The animation facade as a game script drives it: every form of its members, settings that
-- read back, states and the enumerator crossing unchanged, clips as ids, and clear errors.
-- Time passing through frames is shown by examples/animation and the engine's own tests.
local checks = require("checks")
local fails = checks.fails
local U = LuaUtils
local A = U.AnimationEx
local E = Engine
local T = {}

local function near(a, b, tolerance) return checks.near(a, b, tolerance or 1e-5) end
local function contains(list, value)
    for _, v in ipairs(list or {}) do if v == value then return true end end
    return false
end

-- A fresh component with the clips walk (1 s), run (0.5 s) and wave (2 s); answers it and the clip ids.
local function animated()
    local anim = A._ctor(0)
    local clips = {}
    for _, c in ipairs({{"walk", 1}, {"run", 0.5}, {"wave", 2}}) do
        clips[c[1]] = U.Core.AddObject(E.AnimationClip.New(c[1], c[2]))
        A.AddClip(anim, clips[c[1]], c[1])
    end
    return anim, clips
end

function T.ctor_makes_a_component_registered_under_the_owner()
    local owner = U.SceneObjectEx._ctor(0, "owner")
    local anim = A._ctor(owner)
    assert(contains(U.Core.DependentsOf(owner), anim))
    assert(U.ComponentEx.get_sceneObject(anim) ~= owner, "on a scene object of its own")
    assert(A.get_enabled(anim) and A.GetClipCount(anim) == 0 and not A.get_isPlaying(anim))
end

function T.settings_read_back_and_read_only_members_have_no_setter()
    local anim = animated()
    local cases = {
        {"playAutomatically", true, false}, {"wrapMode", 0, 2}, {"animatePhysics", false, true},
        {"cullingType", 0, 3},
    }
    for _, c in ipairs(cases) do
        assert(A["get_" .. c[1]](anim) == c[2], c[1] .. " default")
        A["set_" .. c[1]](anim, c[3])
        assert(A["get_" .. c[1]](anim) == c[3], c[1] .. " reads back")
    end
    A.set_localBounds_Ex(anim, 1, 2, 3, 4, 6, 8)
    local b = A.get_localBounds(anim)
    assert(b.center.x == 1 and b.center.z == 3 and b.size.y == 6 and b.extents.z == 4, "split in, whole out")
    assert(A.set_localBounds == nil, "bounds are written split")
    for _, name in ipairs({"isPlaying", "Item"}) do assert(A["set_" .. name] == nil, name .. " is read-only") end
    fails("no wrap mode 3", A.set_wrapMode, anim, 3)
    fails("no culling type 9", A.set_cullingType, anim, 9)
end

function T.clips_cross_as_ids_registered_under_the_component()
    local anim, clips = animated()
    assert(not pcall(A.get_clip, anim), "no default clip fails the call")
    A.set_clip(anim, clips.run)
    assert(A.get_clip(anim) == clips.run)
    assert(A.GetClip(anim, "wave") == clips.wave and contains(U.Core.DependentsOf(anim), clips.wave))
    fails("answered no object", A.GetClip, anim, "jump")
    local forms = {
        {{"part", 15, 45}, 1}, {{"looped", 0, 29, true}, 1}, {{"copy"}, 2},
    }
    for _, f in ipairs(forms) do
        A.AddClip(anim, clips.wave, unpack(f[1]))
        assert(near(A.get_Item(anim, f[1][1]).length, f[2]), f[1][1])
    end
    assert(A.GetClipCount(anim) == 6)
    fails("frames 0 to 61 are not within the 60 frames of clip 'wave'", A.AddClip, anim, clips.wave, "x", 0, 61)
    A.RemoveClip(anim, clips.wave)
    assert(A.get_Item(anim, "wave") == nil and A.get_Item(anim, "copy") == nil, "every state of the clip")
    A.RemoveClip(anim, "part")
    assert(A.GetClipCount(anim) == 3)
end

function T.play_forms_start_states_and_answer_whether_they_could()
    local anim, clips = animated()
    A.set_clip(anim, clips.walk)
    A.get_Item(anim, "wave").layer = 1
    local cases = {
        {{}, true, "walk"}, {{"run"}, true, "run"}, {{"wave", E.PlayMode.StopSameLayer}, true, "wave"},
        {{E.PlayMode.StopAll}, true, "walk"}, {{"jump"}, false, nil},
    }
    for i, c in ipairs(cases) do
        assert(A.Play(anim, unpack(c[1])) == c[2], "form " .. i)
        if c[3] then assert(A.IsPlaying(anim, c[3]), "form " .. i .. " plays " .. c[3]) end
    end
    assert(not A.IsPlaying(anim, "wave"), "StopAll stopped the other layer")
    assert(A.get_isPlaying(anim))
    A.Play(anim, "wave")
    A.Stop(anim, "walk")
    assert(not A.IsPlaying(anim, "walk") and A.IsPlaying(anim, "wave"))
    A.Stop(anim)
    assert(not A.get_isPlaying(anim))
    fails("no play mode 1", A.Play, anim, "run", 1)
end

function T.fades_start_the_target_at_no_weight_unless_immediate()
    local anim = animated()
    local walk, run = A.get_Item(anim, "walk"), A.get_Item(anim, "run")
    local cases = {{{"run"}, 0}, {{"run", 0.5}, 0}, {{"run", 0, E.PlayMode.StopAll}, 1}}
    for i, c in ipairs(cases) do
        A.Stop(anim)
        A.Play(anim, "walk")
        A.CrossFade(anim, unpack(c[1]))
        assert(run.enabled and run.weight == c[2], "cross-fade form " .. i)
        assert(walk.enabled == (c[2] == 0), "the other fades out, or stops at once")
    end
    local blends = {{{"wave"}, 0}, {{"wave", 0.5}, 0}, {{"wave", 0.5, 0}, 0.5}}
    for i, c in ipairs(blends) do
        A.Stop(anim)
        A.Play(anim, "walk")
        A.Blend(anim, unpack(c[1]))
        local wave = A.get_Item(anim, "wave")
        assert(wave.enabled and wave.weight == c[2] and walk.weight == 1, "blend form " .. i)
    end
end

function T.queued_forms_answer_copies_that_wait_or_play_now()
    local anim = animated()
    local Q = E.QueueMode
    local cases = {
        {A.PlayQueued, {"run"}, false}, {A.PlayQueued, {"run", Q.PlayNow}, true},
        {A.PlayQueued, {"run", Q.CompleteOthers, E.PlayMode.StopAll}, false},
        {A.CrossFadeQueued, {"wave"}, false}, {A.CrossFadeQueued, {"wave", 0.2}, false},
        {A.CrossFadeQueued, {"wave", 0, Q.PlayNow}, true},
        {A.CrossFadeQueued, {"wave", 0.2, Q.CompleteOthers, E.PlayMode.StopSameLayer}, false},
    }
    for i, c in ipairs(cases) do
        A.Stop(anim)
        A.Play(anim, "walk")
        local copy = c[1](anim, unpack(c[2]))
        assert(copy.name == c[2][1] .. " - Queued Clone", "form " .. i .. " answers the copy")
        assert(copy.enabled == c[3], "form " .. i .. " waits or plays")
        assert(A.IsPlaying(anim, c[2][1]) == c[3])
        assert(A.GetClipCount(anim) == 3, "copies are not clips")
    end
    A.Stop(anim)
    assert(A.PlayQueued(anim, "jump") == nil)
    fails("no queue mode 1", A.PlayQueued, anim, "run", 1)
end

function T.states_are_shared_objects_that_sample_and_sync()
    local anim = animated()
    local walk = A.get_Item(anim, "walk")
    assert(A.get_Item(anim, "walk") == walk, "the same state object")
    assert(A.get_Item(anim, "jump") == nil)
    walk.wrapMode = E.WrapMode.Loop
    A.Play(anim, "walk")
    A.Blend(anim, "wave", 1, 0)
    walk.time = 2.25
    A.get_Item(anim, "wave").normalizedTime = 0.5
    A.Sample(anim)
    assert(walk.time == 2.25 and near(walk.appliedTime, 0.25), "applied in the clip, not advanced")
    assert(near(walk.appliedWeight, 0.5), "two full weights share one layer")
    A.SyncLayer(anim, 0)
    assert(near(walk.normalizedTime, 0.375) and near(A.get_Item(anim, "wave").normalizedTime, 0.375))
    A.Rewind(anim, "walk")
    assert(walk.time == 0 and A.get_Item(anim, "wave").time > 0)
    A.Rewind(anim)
    assert(A.get_Item(anim, "wave").time == 0 and A.IsPlaying(anim, "wave"))
    fails("no wrap mode 5", function() walk.wrapMode = 5 end)
end

function T.the_enumerator_steps_over_the_states()
    local anim = animated()
    local e = A.GetEnumerator(anim)
    local names = {}
    while e:MoveNext() do names[#names + 1] = e.Current.name end
    assert(table.concat(names, ",") == "walk,run,wave")
    assert(e.Current == nil, "past the end")
    e:Reset()
    assert(e:MoveNext() and e.Current == A.get_Item(anim, "walk"))
end

function T.the_engine_class_plays_with_optional_arguments()
    local anim = U.Core.GetObject(animated())
    assert(anim:Play("walk") and anim:IsPlaying("walk") and anim.isPlaying)
    anim:CrossFade("run")
    assert(anim:GetState("run").weight == 0 and anim:GetState("walk").enabled, "fading")
    anim:Blend("wave", 0.5, 0)
    assert(anim:GetState("wave").weight == 0.5)
    local copy = anim:PlayQueued("run", E.QueueMode.PlayNow, E.PlayMode.StopAll)
    assert(copy.enabled and not anim:IsPlaying("walk") and not anim:IsPlaying("wave"))
    assert(not anim:CrossFadeQueued("walk").enabled, "waits for the run")
    anim:Stop("run")
    assert(not anim:IsPlaying("run") and anim:GetState(copy.name) == nil)
    assert(anim:GetState("walk - Queued Clone") ~= nil, "only the run's copies went")
    anim:Stop()
    assert(not anim.isPlaying and anim:GetClipCount() == 3)
    anim:AddClip(anim:GetClip("wave"), "half", 0, 30)
    assert(anim:GetState("half").length == 1)
    local e = anim:GetEnumerator()
    assert(e:MoveNext() and e.Current.name == "walk")
    anim.wrapMode = E.WrapMode.PingPong
    assert(anim.wrapMode == 4)
    fails("no play mode 3", anim.Play, anim, "walk", 3)
end

function T.an_unknown_target_fails()
    local anim = animated()
    fails("is a SceneObject, not an Animation", A.Play, U.SceneObjectEx._ctor(0, "plain"), "walk")
    fails("is not registered", A.Stop, 987654)
    assert(A.Play(anim, "walk"))
end

return T
