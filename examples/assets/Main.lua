-- Asset bundles from a script: the manager loads "hero" with its two dependencies in the
-- background, the script instantiates the hero template, gives the handle back, sweeps,
-- and checks the manager's report. Quits with 0 when every step held.

local F = OrnFramework
local LogType = F.OrnLog.LogType

local function log(text)
    F.OrnLog.Log(text, LogType.Game)
end

local function finish(ok, why)
    if ok then
        log("assets example: all steps held")
    else
        F.OrnLog.LogError("assets example failed: " .. why, LogType.Game)
    end
    Engine.Application.quit(ok and 0 or 1)
end

local function count(text, group)
    return tonumber(string.match(text, group .. " %((%d+)%)"))
end

local function afterLoad(manager, hero)
    if not hero:isValid() then return finish(false, "hero did not load") end
    local template = hero:loadAsset("Hero", "SceneObject")
    local copy = template:Instantiate()
    log("instantiated " .. copy.name .. " with " .. copy.transform.childCount .. " child")
    local deps = hero.mDependAssets
    if #deps ~= 2 then return finish(false, "hero lists " .. #deps .. " dependencies") end
    local ui = manager:createAsset("ui")          -- kept: in use
    hero:release()
    manager:clearUnusedAssets()                    -- hero and fx go; ui still holds common
    if hero:isValid() or deps[2]:isValid() then return finish(false, "the sweep left hero loaded") end
    if not deps[1]:isValid() then return finish(false, "the sweep took common from ui") end
    if not ui:isValid() or ui:loadAsset("title").text ~= "Asset demo" then return finish(false, "ui was swept") end
    local extra = manager:createAsset("extra")
    extra:release()                                -- unreferenced but still loaded
    local text = manager:dump()
    local inUse = count(text, "使用中的 assets ")
    local loaded = count(text, "未使用但合法的 assets")
    local before = count(text, "曾经使用过的 assets")
    log(string.format("dump groups: in use %d, unused but loaded %d, used before %d", inUse, loaded, before))
    -- ui holds common: in use ui and common; loaded extra; used before hero and fx.
    finish(inUse == 2 and loaded == 1 and before == 2, "the dump groups are wrong")
end

function Main()
    local manager = F.OrnAssetManager()
    manager:register("AssetsManager")             -- loads the manifest bundle of that name
    local frames, deadline = 0, os.clock() + 10
    local request = manager:createAssetAsync("hero", function(hero)
        log(string.format("hero loaded after %d frames", frames))
        afterLoad(manager, hero)
    end)
    log("loading hero, progress " .. request.progress)
    function Update()
        frames = frames + 1
        if os.clock() > deadline then finish(false, "hero never loaded") end
    end
end
