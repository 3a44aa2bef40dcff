-- Scene components from a bundle template: the template built by `orn bundle` sets their fields,
-- the script reads them back, then drives the components through frames: the carousel reaches
-- its slot, the finder reports the hand, the reveal brings both meshes back, the billboard
-- turns, and the curve, the camera carry, the bones and the body part answer. Quits with 0
-- when every step held.
local F = OrnFramework
local E = Engine
local LogType = F.OrnLog.LogType

local function log(text) F.OrnLog.Log(text, LogType.Game) end
local function fail(text)
    E.Application.quit(1)
    error("scene components example: " .. text)
end
local function check(ok, what) if not ok then fail(what) end end
local function near(a, b) return math.abs(a - b) < 1e-3 end
local function nearVector(v, x, y, z) return near(v.x, x) and near(v.y, y) and near(v.z, z) end
local function Vector3(x, y, z) return {x = x, y = y, z = z} end

local board, carousel, finder, reveal, look, face
local finished, found, frame = 0, nil, 0

-- The fields the template set, read back through the same names the scripts use.
local function checkTemplateFields()
    check(near(carousel.radius, 2) and near(carousel.time, 0.2) and #carousel.curve == 3, "carousel fields")
    check(carousel.count == 6 and nearVector(board.transform.position, 0, 0, 2), "carousel on its first slot")
    check(finder.m_findPath == "Arm/Hand" and near(finder.m_findArea.z, 5), "finder fields")
    check(near(reveal.Interval, 0.1), "reveal interval")
    check(near(look.transformSpeed, 9) and near(look.offset.y, 1) and not look.isFollowBehind, "follow camera fields")
    check(face.defaultMain == false, "billboard field")
    local volume = board.transform:Find("Volume").sceneObject
    check(volume:GetComponent("SceneTrigger").layer == 3, "trigger layer")
    check(volume:GetComponent("OrnTriggerScript").script == "board volume", "trigger script")
    check(near(volume:GetComponent("OrnDestroySelf").mDestroyTimer, 5), "destroy timer")
    local part = volume:GetComponent("ResourceContainer")
    check(part.skeleton[1] == "Hand" and near(part.ambient.g, 0.25), "body part fields")
end

-- The pieces that need no frames: the curve, the camera carry, bones and the body part.
local function checkPlainPieces()
    local curve = F.OrnBezier.New(Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(0, 3, 0), Vector3(3, 0, 0))
    local mid = curve:GetPointAtTime(0.5)
    check(nearVector(mid, 1.5, 2.25, 0), "the curve's middle point")
    local again = F.OrnBezier.GetPointAtTime(0.5, Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(0, 3, 0), Vector3(3, 0, 0))
    check(nearVector(again, mid.x, mid.y, mid.z), "the static curve agrees")
    local hand = board.transform:Find("Arm/Hand")
    F.OrnCameraTransformer.tranformCamera(nil, nil, hand, Vector3(0, 0, 0))
    check(nearVector(hand.position, 1, 1, 2), "no cameras: the hand stays")

    local collector = board.transform:Find("Arm").sceneObject:GetComponent("BoneCollector")
    collector.boneList = {hand}
    check(collector.boneDic.Hand.sceneObject.name == "Hand", "bones by name")
    check(not pcall(function() collector.boneList = {hand, hand} end), "a bone name twice is refused")
    local body = E.SceneObject.New("Body"):AddComponent("SkinnedMeshRenderer")
    local part = board.transform:Find("Volume").sceneObject:GetComponent("ResourceContainer")
    check(part:ApplyToRenderer(body, collector) and #body.bones == 1 and body.bones[1].sceneObject.name == "Hand", "body part applied")
    check(part:ApplyToRenderer(nil, collector) == false, "no renderer: false")
    check(part:ApplyToRenderer(body, {Hand = hand}) and #part.bones == 1, "body part applied from a table")
    check(not pcall(function() part:ApplyToRenderer(body, {Foot = hand}) end), "a bone the table lacks is an error")
end

function Main()
    local manager = F.OrnAssetManager()
    manager:register("AssetsManager")
    local bundle = manager:createAsset("board")
    board = bundle:loadAsset("Board", "SceneObject"):Instantiate()
    carousel = board:GetComponent("CircleMotion")
    finder = board:GetComponent("FindTransformListener")
    look = board:GetComponent("OrnSmoothLook")
    face = board.transform:Find("Billboard").sceneObject:GetComponent("FaceTarget")
    reveal = board.transform:Find("Reveal").sceneObject:GetComponent("ChildrenActive")
    checkTemplateFields()
    checkPlainPieces()

    carousel.onFinish = function() finished = finished + 1 end
    carousel:MoveToIndex(3) -- the slot at -90 degrees
    finder:InitFindParams(board, "Arm/Hand", function(t, inArea) found = {t = t, inArea = inArea} end, finder.m_findArea)
    finder:RunFind(nil)
    check(found and found.t.sceneObject.name == "Hand" and found.inArea, "the finder found the hand in its area")
    local target = E.SceneObject.New("Target")
    target.transform.position = Vector3(0, 0, 10)
    face.target = target.transform
    log("board instantiated from the bundle; driving it")
end

local function shown()
    local count = 0
    for _, name in ipairs({"Reveal/First", "Reveal/Second"}) do
        if board.transform:Find(name).sceneObject.activeSelf then count = count + 1 end
    end
    return count
end

local function step()
    frame = frame + 1
    if frame == 1 then check(shown() == 0, "the reveal hid both meshes") end
    if frame < 60 then return end
    check(finished == 1 and not carousel.isPlaying, "the carousel finished its move once")
    check(nearVector(board.transform.position, 0, 0, -2), "the carousel reached its slot")
    check(shown() == 2, "the reveal brought both meshes back")
    local r = face.transform.rotation -- facing +z from (0, 0, -2): no turn
    check(near(math.abs(r.w), 1), "the billboard faces the target")
    log(string.format("carousel at slot %d, %d meshes shown, hand found at %.1f, %.1f", carousel.lastIndex, shown(),
        found.t.position.x, found.t.position.y))
    E.Application.quit(0)
end

function Update()
    local ok, why = pcall(step)
    if not ok then fail(tostring(why)) end
end
