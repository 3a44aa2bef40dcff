-- Pooled projectiles fall under gravity through a trigger volume. Each entry posts
-- ("OrnTriggerScript", the volume's script) to OnHostMessage once; a projectile that has
-- fallen below the floor goes back to the pool, and later spawns reuse it. Quits once every
-- projectile has landed and the pool holds them all again. Copies are handed out under an
-- active parent: a parked copy sits under the pool's inactive holder.
local F = OrnFramework
local LogType = F.OrnLog.LogType
local E = Engine
local function Vector3(x, y, z) return {x = x, y = y, z = z} end

local spawns, landed = 6, 0
local pool, field, flying, spawned, frame = nil, nil, {}, 0, 0
local copies = {}

local function log(text) F.OrnLog.Log(text, LogType.Game) end
-- Stops the run with a failing code, then raises (which logs the error).
local function fail(text)
    E.Application.quit(1)
    error(text)
end

function Main()
    local volume = E.SceneObject.New("Volume")
    local box = volume:AddComponent("BoxCollider")
    box.isTrigger = true
    box.size = Vector3(8, 1, 8)
    volume:AddComponent("OrnTriggerScript").script = "projectile landed"

    local template = E.SceneObject.New("Projectile")
    template:AddComponent("SphereCollider").radius = 0.25
    template:AddComponent("Rigidbody").constraints = 112 -- no tumbling
    local holder = E.SceneObject.New("Pools")
    field = E.SceneObject.New("Field").transform
    pool = SceneObjectPool.New(template, holder.transform)
    pool:PreInstantiate(2)
    log(string.format("pool ready: %d parked under %s", pool.cachedCount, pool._cacheParent.sceneObject.name))
end

function OnHostMessage(sender, verb)
    if sender ~= "OrnTriggerScript" then return end
    if verb ~= "projectile landed" then fail("unexpected trigger script " .. tostring(verb)) end
    landed = landed + 1
end

function Update()
    frame = frame + 1
    if frame % 12 == 1 and spawned < spawns then
        spawned = spawned + 1
        local go = pool:GetGo(field)
        copies[go:GetInstanceID()] = true
        go.transform.position = Vector3(spawned - 3, 4, 0)
        go:GetComponent("Rigidbody").velocity = Vector3(0, 0, 0)
        flying[#flying + 1] = go
    end
    for i = #flying, 1, -1 do
        local go = flying[i]
        if go.transform.position.y < -3 then
            pool:PutGo(go)
            table.remove(flying, i)
        end
    end
    if spawned == spawns and #flying == 0 then
        local made = 0
        for _ in pairs(copies) do made = made + 1 end
        log(string.format("%d projectiles landed, %d entries, %d copies made, %d parked, %d in use",
            spawns, landed, made, pool.cachedCount, pool.usedCount))
        if landed ~= spawns then fail("every projectile enters the volume exactly once") end
        if made >= spawns or pool.usedCount ~= 0 then fail("the pool hands parked copies out again") end
        E.Application.quit(0)
    elseif frame > 600 then
        fail("the projectiles never all landed")
    end
end
