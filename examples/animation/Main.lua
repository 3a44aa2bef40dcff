-- Clip playback as frames pass: a walk with a run queued behind it, then a looping idle that
-- cross-fades into a wave. Logs what happened when, and quits once the wave has taken over.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local A = U.AnimationEx

local anim, queued, phase, fadeStart, loggedMidFade

local function log(text, ...) F.OrnLog.Log(string.format(text, ...), LogType.Game) end
local function state(name) return A.get_Item(anim, name) end
local function expectTime(what, from, to)
    local t = Engine.Time.time
    if t < from or t > to then error(string.format("%s at %.2f s, expected %.2f to %.2f s", what, t, from, to)) end
end

function Main()
    anim = A._ctor(0)
    for _, c in ipairs({ { "walk", 1 }, { "run", 0.5 }, { "idle", 2 }, { "wave", 1.5 } }) do
        A.AddClip(anim, U.Core.AddObject(Engine.AnimationClip.New(c[1], c[2])), c[1])
    end
    state("idle").wrapMode = Engine.WrapMode.Loop
    A.Play(anim, "walk")
    queued = A.PlayQueued(anim, "run")
    phase = "walking"
end

function Update()
    if Engine.Time.time > 10 then error("the animation did not finish in 10 s") end
    if phase == "walking" and queued.enabled then
        expectTime("the queued run started", 0.95, 1.1)
        log("the walk ended and the queued run started at %.2f s", Engine.Time.time)
        phase = "running"
    elseif phase == "running" and not A.get_isPlaying(anim) then
        expectTime("the run ended", 1.45, 1.6)
        if state(queued.name) ~= nil then error("the finished queued copy is still a state") end
        log("the run ended at %.2f s and its queued copy is gone (%d clips)", Engine.Time.time, A.GetClipCount(anim))
        A.Play(anim, "idle")
        phase, fadeStart = "idling", Engine.Time.time
    elseif phase == "idling" and Engine.Time.time - fadeStart >= 2.5 then
        local idle = state("idle")
        log("the idle loops: %.2f s played, at %.2f s of its clip", idle.time, idle.appliedTime)
        A.CrossFade(anim, "wave", 0.5)
        phase, fadeStart = "fading", Engine.Time.time
    elseif phase == "fading" then
        local idle, wave = state("idle"), state("wave")
        if not loggedMidFade and Engine.Time.time - fadeStart >= 0.25 then
            loggedMidFade = true
            if math.abs(idle.weight + wave.weight - 1) > 1e-4 then error("the weights do not add up to 1") end
            log("mid-fade: idle weight %.2f, wave weight %.2f", idle.weight, wave.weight)
        end
        if not idle.enabled then
            if wave.weight < 1 then error("the idle stopped before the wave was in") end
            log("the wave took over after %.2f s of fading", Engine.Time.time - fadeStart)
            Engine.Application.quit(0)
        end
    end
end
