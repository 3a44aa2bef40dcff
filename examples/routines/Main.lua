-- A hero driven by its script table: timers (Invoke, InvokeRepeating), a routine started by
-- method name that walks over frames and waits seconds, a coroutine enumerator, and
-- messages sent down a level's hierarchy. Quits with 0 once everything happened on time.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local S, O = U.ScriptBehaviourEx, U.SceneObjectEx

local events = {}
local function note(text)
    events[#events + 1] = text
    F.OrnLog.Log(string.format("%.2fs %s", Engine.Time.time, text), LogType.Game)
end

local hero = { hp = 10, regenerated = 0 }
function hero:onTick() note("tick") end
function hero:regen()
    self.regenerated = self.regenerated + 1
    if self.regenerated == 3 then S.CancelInvoke(self.id, "regen") end
end
function hero:walk(steps)
    local t = O.get_transform(self.objectId)
    for i = 1, steps do
        U.TransformEx.Translate(t, 1, 0, 0)
        coroutine.yield() -- one frame
    end
    note("walked " .. U.TransformEx.get_position(t).x)
    coroutine.yield(0.5) -- half a second of engine time
    note("rested")
end
function hero:takeDamage(amount) self.hp = self.hp - amount note("hp " .. self.hp) end

local level, blinks = nil, 0

function Main()
    local levelObject = Engine.SceneObject.New("Level")
    local heroObject = Engine.SceneObject.New("Hero")
    heroObject.transform:SetParent(levelObject.transform)
    local behaviour = F.OrnBehaviour.link(heroObject, F.OrnTable(hero), false)
    hero.id, hero.objectId = U.Core.AddObject(behaviour), U.Core.AddObject(heroObject)
    level = U.Core.AddObject(levelObject)

    S.Invoke(hero.id, "onTick", 0.5)
    S.InvokeRepeating(hero.id, "regen", 0.1, 0.25)
    S.StartRoutine(hero.id, "walk", 3)
    S.StartRoutine(hero.id, coroutine.create(function()
        while true do blinks = blinks + 1 coroutine.yield(0.2) end
    end))
    O.BroadcastMessage(level, "takeDamage", 4)
    O.SendMessage(level, "takeDamage", 1, U.SendMessageOptions.DontRequireReceiver) -- the level has none
    local ok, err = pcall(O.SendMessage, level, "takeDamage", 1)
    note(ok and "no error" or tostring(err):match("SendMessage takeDamage has no receiver!") or tostring(err))
end

local frame = 0
function Update()
    frame = frame + 1
    if frame == 40 then S.StopAllRoutines(hero.id) end
    if frame < 45 then return end
    local text = table.concat(events, ", ")
    local want = "hp 6, SendMessage takeDamage has no receiver!, walked 3, tick, rested"
    local ok = text == want and hero.regenerated == 3 and not S.IsInvoking(hero.id) and blinks >= 6
    F.OrnLog.Log(string.format("routines: %s; regenerated %d, blinks %d", text, hero.regenerated, blinks),
        LogType.Game)
    Engine.Application.quit(ok and 0 or 1)
end
