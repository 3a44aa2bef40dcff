-- The script surface of the particle systems, line renderers, texture offsets, the animator's
-- state machine, the AR plane tracking and the components on them: forms, conversions and
-- clear errors. Time passing through frames is shown by examples/effects_and_animation.
local checks = require("checks")
local fails, near = checks.fails, checks.near
local E, F = Engine, OrnFramework
local T = {}

local function hero()
    local idle = E.AnimationClip.New("idle", 1)
    idle.isLooping = true
    local c = E.RuntimeAnimatorController.New("hero", {idle, E.AnimationClip.New("wave", 0.5)})
    c:AddParameter("speed", E.AnimatorControllerParameterType.Float, 0.25)
    c:AddParameter("combo", E.AnimatorControllerParameterType.Int)
    c:AddParameter("armed", E.AnimatorControllerParameterType.Bool)
    local t = c:AddTransition("idle", "wave", 0.2)
    c:AddCondition(t, "speed", E.AnimatorConditionMode.Greater, 0.5)
    local a = E.SceneObject.New("hero"):AddComponent("Animator")
    a.runtimeAnimatorController = c
    return a, c
end

function T.particles_simulate_when_asked_and_bursts_count()
    local ps = E.SceneObject.New("fx"):AddComponent("ParticleSystem")
    ps.rateOverTime, ps.startLifetime = 0, 10
    ps:AddBurst(0.1, 7)
    assert(ps.burstCount == 1 and ps.isStopped and not ps.isPlaying)
    ps:Play()
    ps:Simulate(0.2)
    assert(ps.particleCount == 7 and ps.isEmitting and near(ps.time, 0.2))
    ps:Pause()
    ps:Simulate(20)
    assert(ps.particleCount == 7 and ps.isPaused, "paused particles stay")
    ps:Stop(true)
    assert(ps.particleCount == 0 and ps.isStopped)
    ps:ClearBursts()
    assert(ps.burstCount == 0)
    fails("number", ps.AddBurst, ps, "soon", 1)
end

function T.line_points_widths_and_colours_cross_and_bad_indices_fail()
    local line = E.SceneObject.New("line"):AddComponent("LineRenderer")
    line:SetPositions({{x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}, {x = 2, y = 0, z = 0}})
    assert(line.positionCount == 3 and line:GetPosition(2).x == 2)
    line.startWidth, line.endWidth = 0.5, 1.5
    line.startColor, line.endColor = {r = 1, g = 0, b = 0, a = 1}, {r = 0, g = 0, b = 1, a = 1}
    assert(near(line:GetWidthAt(1), 1) and near(line:GetColorAt(1).b, 0.5) and line.endColor.b == 1)
    line.useWorldSpace = false
    line.transform.position = {x = 0, y = 5, z = 0}
    assert(line:GetWorldPosition(1).y == 5, "local points move with the object")
    fails("no point 3 of 3", line.GetPosition, line, 3)
    fails("negative position count", function() line.positionCount = -2 end)
end

function T.texture_offsets_and_scales_read_back_on_own_and_shared_materials()
    local r = E.SceneObject.New("quad"):AddComponent("MeshRenderer")
    local shared = E.Material.New(nil)
    r.sharedMaterial = shared
    local own = r.material
    assert(own ~= shared and r.sharedMaterial == own, "the own copy replaces the shared one")
    own.mainTextureOffset = {x = 0.25, y = 0.5}
    own:SetTextureScale("_Detail", {x = 2, y = 3})
    assert(own.mainTextureOffset.y == 0.5 and own:GetTextureScale("_Detail").x == 2)
    assert(shared.mainTextureOffset.x == 0 and shared.mainTextureScale.x == 1, "defaults, untouched")
    assert(own:GetTextureOffset("_MainTex").x == 0.25)
end

function T.animator_parameters_transitions_and_fades()
    local a = hero()
    a:Update(0.1)
    local info = a:GetCurrentAnimatorStateInfo(0)
    assert(info.name == "idle" and info.loop and info.fullPathHash ~= 0 and near(info.normalizedTime, 0.1))
    assert(a:GetNextAnimatorStateInfo().fullPathHash == 0 and not a:IsInTransition())
    assert(near(a:GetFloat("speed"), 0.25), "the default")
    a:SetFloat("speed", 0.75)
    a:SetInteger("combo", 2)
    a:SetBool("armed", true)
    assert(a:GetInteger("combo") == 2 and a:GetBool("armed"))
    a:Update(0.05)
    assert(a:IsInTransition() and a:GetNextAnimatorStateInfo().name == "wave", "speed above 0.5")
    a:Update(0.1)
    assert(near(a:GetStateWeight("wave"), 0.5) and near(a:GetStateWeight("idle"), 0.5))
    a:Update(0.1)
    assert(a:GetStateWeight("wave") == 1 and a:GetCurrentAnimatorStateInfo().name == "wave")
    assert(a:CrossFadeInFixedTime("idle", 0.4) and a:Play("idle", 0, 0.5) and not a:IsInTransition())
    assert(not a:Play("fly"), "no such state")
    fails("only layer 0", a.GetCurrentAnimatorStateInfo, a, 1)
    fails("no animator parameter type 2", function() E.RuntimeAnimatorController.New("x", {}):AddParameter("p", 2) end)
    fails("no transition 4", function() E.RuntimeAnimatorController.New("x", {}):AddCondition(4, "p", 1) end)
end

function T.the_animation_wrapper_over_either_component()
    local a = hero()
    local w = F.OrnAnimation.New(a)
    assert(w.mAnimator == a and w.mAnimation == nil and w:animationExist("anything"))
    a:Update(0.1)
    assert(w:isPlaying("idle") and w:getAniLength("idle") == 1 and w:getAniLoop("idle"))
    w:setSpeed(0.5)
    assert(a.speed == 0.5)
    assert(w:playAnimationQueued("idle") == nil and w:crossFadeQueued("idle") == nil)
    local legacy = E.SceneObject.New("dancer"):AddComponent("Animation")
    legacy:AddClip(E.AnimationClip.New("spin", 2), "spin")
    local l = F.OrnAnimation.New(legacy)
    assert(l:animationExist("spin") and not l:animationExist("hop") and l:getAniLength("spin") == 2)
    l:playAnimation("spin")
    assert(l:isPlaying("spin") and l:getAnimationState("spin").name == "spin")
    local queued = l:crossFadeQueued("spin", 0.1, E.QueueMode.PlayNow)
    assert(queued and queued.name ~= "spin", "a queued copy")
    l:setLayerAndWeight("spin", 1, 1, E.AnimationBlendMode.Additive)
    assert(l:getAnimationState("spin").layer == 1)
    assert(l:getBone() == legacy.transform and l:getBone("none") == nil)
    fails("no blend mode 5", l.setLayerAndWeight, l, "spin", 1, 1, 5)
    local empty = F.OrnAnimation.FromAnimator(nil)
    assert(not empty:isPlaying("idle") and empty:getAniLength("idle") == 0)
    fails("needs a legacy animation component", empty.getBone, empty, "")
end

function T.components_take_their_settings_by_name()
    local go = E.SceneObject.New("carrier")
    local swap = go:AddComponent("OrnTriggerAnimation")
    assert(swap.mRefreshTime == 10 and not swap.mPlayed)
    swap.srcAniName, swap.destAniName = "idle", "wave"
    local uv = go:AddComponent("UVMove")
    uv.IsXScroll, uv.XScrollSpeed = true, 2
    assert(uv.IsXScroll and uv.XScrollSpeed == 2 and uv.mat == nil, "no renderer, no material")
    local rope = E.SceneObject.New("rope")
    rope:AddComponent("LineRenderer")
    local path = rope:AddComponent("LineRenderPath")
    assert(path.LengthRatio == 1 and path.mTiling.x == 1 and path.mLine.useWorldSpace == false)
    path.Follow = go.transform
    assert(path.Follow == go.transform)
    local tracker = go:AddComponent("PlaneTrack")
    assert(tracker.anchor == nil)
    tracker.ArModel = rope
    assert(tracker.ArModel == rope)
    assert(go:AddComponent("FlexibleParticle").typeName == "FlexibleParticle")
end

function T.planes_are_fed_and_hit_tested()
    local P = E.ArPlaneTracking
    assert(P.AddPlane("floor", {x = 0, y = 0, z = 0}, {x = 4, y = 4}) and P.planeCount == 1)
    assert(not P.AddPlane("floor", {x = 0, y = 0, z = 0}, {x = 4, y = 4}), "already tracked")
    assert(P.HitTest({x = 10, y = 10}) == nil, "no main camera")
    local eye = E.SceneObject.New("eye")
    eye.tag = "MainCamera"
    eye:AddComponent("Camera")
    eye.transform.position = {x = 0, y = 5, z = 0}
    eye.transform.rotation = {x = 0.7071068, y = 0, z = 0, w = 0.7071068}
    local position, rotation, id = P.HitTest({x = E.Screen.width / 2, y = E.Screen.height / 2})
    assert(id == "floor" and near(position.y, 0) and near(rotation.w, 1))
    assert(P.UpdatePlane("floor", {x = 9, y = 0, z = 0}, {x = 1, y = 1}))
    assert(P.HitTest({x = E.Screen.width / 2, y = E.Screen.height / 2}) == nil, "moved away")
    assert(P.RemovePlane("floor") and not P.RemovePlane("floor") and P.planeCount == 0)
    E.Object.DestroyImmediate(eye)
end

return T
