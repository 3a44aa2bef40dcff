-- Effects and animation driven from a scene script, frame by frame: a particle system's alive
-- count, an animator's cross-fade reaching its target weight and a transition on a trigger,
-- the animation wrapper over it, an animation swap when a body enters a trigger volume, a
-- scrolling texture, a line stretched between two objects and a model put on a fed AR plane.
-- Quits 0 once every check has held, 1 at the first that does not.
local F = OrnFramework
local E = Engine
local function Vector3(x, y, z) return {x = x, y = y, z = z} end

local frame = 0
local fx, animator, wrapper, swap, body, uv, path, tracker, model

local function log(text) F.OrnLog.Log(text, F.OrnLog.LogType.Game) end
local function fail(text)
    E.Application.quit(1)
    error(text)
end
local function check(ok, what) if not ok then fail(what) end end
local function near(a, b) return math.abs(a - b) < 1e-3 end

function Main()
    E.Screen.SetResolution(800, 600, false)

    fx = E.SceneObject.New("Sparks"):AddComponent("ParticleSystem")
    fx.rateOverTime = 30 -- one a frame
    fx.startLifetime = 0.51 -- 15 frames and a bit
    fx:AddBurst(0.5, 4)

    local idle = E.AnimationClip.New("idle", 1)
    idle.isLooping = true
    local controller = E.RuntimeAnimatorController.New("hero", {idle, E.AnimationClip.New("wave", 0.5)})
    controller:AddParameter("greet", E.AnimatorControllerParameterType.Trigger)
    local t = controller:AddTransition("", "wave", 0)
    controller:AddCondition(t, "greet", E.AnimatorConditionMode.If)
    animator = E.SceneObject.New("Hero"):AddComponent("Animator")
    animator.runtimeAnimatorController = controller
    wrapper = F.OrnAnimation.New(animator)

    local volume = E.SceneObject.New("Stage")
    volume:AddComponent("BoxCollider").isTrigger = true
    local dancer = E.SceneObject.New("Dancer"):AddComponent("Animation")
    dancer:AddClip(E.AnimationClip.New("idle", 1), "idle")
    dancer:AddClip(E.AnimationClip.New("dance", 2), "dance")
    swap = volume:AddComponent("OrnTriggerAnimation")
    swap.ani = dancer
    swap.srcAniName, swap.destAniName, swap.mRefreshTime = "idle", "dance", 0.5
    body = E.SceneObject.New("Visitor")
    body:AddComponent("SphereCollider").radius = 0.25
    body:AddComponent("Rigidbody").useGravity = false
    body.transform.position = Vector3(20, 0, 0)

    local river = E.SceneObject.New("River")
    river:AddComponent("MeshRenderer").sharedMaterial = E.Material.New(nil)
    uv = river:AddComponent("UVMove")
    uv.IsYScroll, uv.YScrollSpeed = true, 0.75

    local from, to = E.SceneObject.New("From"), E.SceneObject.New("To")
    to.transform.position = Vector3(3, 0, 4)
    local rope = E.SceneObject.New("Rope")
    rope:AddComponent("LineRenderer").sharedMaterial = E.Material.New(nil)
    path = rope:AddComponent("LineRenderPath")
    path.Follow, path.Target, path.OffsetY = from.transform, to.transform, 1

    local eye = E.SceneObject.New("Eye")
    eye.tag = "MainCamera"
    eye:AddComponent("Camera")
    eye.transform.position = Vector3(0, 10, 0)
    eye.transform.rotation = {x = 0.7071068, y = 0, z = 0, w = 0.7071068} -- looking down
    model = E.SceneObject.New("Model")
    tracker = E.SceneObject.New("Tracker"):AddComponent("PlaneTrack")
end

local function dancer_playing(name) return E.SceneObject.Find("Dancer"):GetComponent("Animation"):IsPlaying(name) end

local checks = {
    [1] = function()
        check(fx.particleCount == 1 and fx.isPlaying, "a particle on the first frame")
        check(animator:GetCurrentAnimatorStateInfo(0).name == "idle", "the animator enters its default state")
        animator:CrossFadeInFixedTime("wave", 0.3)
        tracker.ArModel = model -- once the tracker has started
        check(E.ArPlaneTracking.AddPlane("floor", Vector3(0, -2, 0), {x = 8, y = 8}), "a plane fed")
        check(tracker.anchor == "floor", "the first plane is tracked")
        check(near(model.transform.position.y, -2), "the model sits on the plane")
    end,
    [4] = function()
        check(animator:IsInTransition() and near(animator:GetStateWeight("wave"), 0.1 / 0.3), "a third of the fade")
        check(wrapper:isPlaying("wave") and not wrapper:isPlaying("idle"), "the wrapper looks at the next state")
        check(path.mLine:GetPosition(1).z == 5, "the line spans the ground distance")
        check(near(path.mLine.sharedMaterial.mainTextureScale.x, 5), "the texture repeats along the line")
        body.transform.position = Vector3(0, 0, 0)
    end,
    [6] = function() check(swap.mPlayed and dancer_playing("dance"), "an entry swaps the animation") end,
    [12] = function()
        check(not animator:IsInTransition(), "the fade is over")
        check(animator:GetStateWeight("wave") == 1 and animator:GetStateWeight("idle") == 0, "wave has it all")
        check(animator:GetCurrentAnimatorStateInfo().name == "wave", "wave is current")
        animator:Play("idle")
    end,
    [16] = function() check(fx.particleCount == 16 + 4, "the rate and the burst") end,
    [22] = function()
        check(not swap.mPlayed and dancer_playing("idle"), "back to idle after mRefreshTime")
        animator:SetTrigger("greet")
    end,
    [23] = function()
        check(animator:GetCurrentAnimatorStateInfo().name == "wave", "the trigger moved to wave")
        check(near(uv.mat.mainTextureOffset.y, (0.75 * 22 / 30) % 1), "the texture scrolls")
        fx:Stop()
    end,
    [40] = function()
        check(fx.particleCount == 0 and fx.isStopped, "stopped particles die out")
        check(E.ArPlaneTracking.RemovePlane("floor") and tracker.anchor == nil, "the plane went")
        log("effects and animation held")
        E.Application.quit(0)
    end,
}

function Update()
    frame = frame + 1
    -- A script's Update comes before the components' own in a frame: it sees what frame - 1 made.
    if checks[frame - 1] then checks[frame - 1]() end
    if frame > 60 then fail("the checks never finished") end
end
