-- A camera as a game uses it: a tap on the screen becomes a ray into the world, a minimap
-- camera renders into a render texture (its callbacks and command buffer run), and a probe
-- renders the surroundings into a cube map; a 2D texture is refused as a cube target.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local C = U.CameraEx

local function log(text) F.OrnLog.Log(text, LogType.Game) end
local function rounded(v) return math.floor(v * 100 + 0.5) / 100 end

function Main()
    local cam = C._ctor(0)
    U.TransformEx.set_position_Ex(U.ComponentEx.get_transform(cam), 0, 10, -10)
    U.TransformEx.set_eulerAngles_Ex(U.ComponentEx.get_transform(cam), 45, 0, 0)
    -- Where a tap at the screen centre meets the ground (y = 0).
    local ray = C.ScreenPointToRay_Ex(cam, C.get_pixelWidth(cam) / 2, C.get_pixelHeight(cam) / 2, 0)
    local t = -ray.origin.y / ray.direction.y
    log(string.format("tap hits the ground at (%g, 0, %g)", rounded(ray.origin.x + ray.direction.x * t),
        rounded(ray.origin.z + ray.direction.z * t)))

    local minimap = Engine.RenderTexture.New(128, 64, 16)
    C.set_targetTexture(cam, U.Common.ObjectToID(cam, minimap))
    C.set_clearFlags(cam, 2)
    C.set_backgroundColor_Ex(cam, 0.2, 0.6, 0.2, 1)
    local events = {}
    C.set_onPreRender(0, function(id) events[#events + 1] = "pre " .. U.ObjectEx.get_name(id) end)
    C.set_onPostRender(0, function() events[#events + 1] = "post" end)
    local outline = Engine.CommandBuffer.New("outline")
    C.AddCommandBuffer(cam, 18, outline)
    C.Render(cam)
    local r, g, b = minimap:GetPixel(5, 5)
    log(string.format("minimap %dx%d aspect %.1f, pixel (%.1f, %.1f, %.1f), %s, outline ran %d time(s)",
        C.get_pixelWidth(cam), C.get_pixelHeight(cam), C.get_aspect(cam), r, g, b, table.concat(events, ", "),
        outline.executionCount))

    local probe = Engine.Cubemap.New(32)
    local faces = C.RenderToCubemap(cam, U.Common.ObjectToID(cam, probe), 63)
    local flat = U.Texture2DEx._ctor(0, 8, 8)
    log(string.format("cube map rendered: %s, a 2D texture as a cube target: %s, renders so far %d",
        tostring(faces), tostring(C.RenderToCubemap(cam, flat)), #events / 2))
    C.set_onPreRender(0, nil)
    C.set_onPostRender(0, nil)
    Engine.Application.quit(0)
end
