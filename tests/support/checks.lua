-- Checks the Lua test files share; the suite harness loads this file as the module "checks".
local checks = {}

function checks.near(a, b, tolerance) return math.abs(a - b) <= (tolerance or 1e-4) end

function checks.expectVector(v, x, y, z, what, tolerance)
    assert(checks.near(v.x, x, tolerance) and checks.near(v.y, y, tolerance) and checks.near(v.z, z, tolerance),
        string.format("%s: got (%g, %g, %g), want (%g, %g, %g)", what, v.x, v.y, v.z, x, y, z))
end

-- A 4x4 identity matrix as scripts write matrices ({m00 =, ..., m33 =}).
function checks.identityMatrix()
    local m = {}
    for r = 0, 3 do for c = 0, 3 do m["m" .. r .. c] = r == c and 1 or 0 end end
    return m
end

-- Calls f(...), which must fail with a message holding `pattern` (plain text).
function checks.fails(pattern, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "the call did not fail: " .. pattern)
    assert(tostring(err):find(pattern, 1, true), "unexpected error: " .. tostring(err))
end

-- A new scene object under `parent` carrying `component`; answers the component and the object.
function checks.under(parent, name, component)
    local U = LuaUtils
    local obj = U.SceneObjectEx._ctor(0, name)
    U.TransformEx.SetParent(U.SceneObjectEx.get_transform(obj), U.SceneObjectEx.get_transform(parent), false)
    return U.SceneObjectEx.AddComponent(obj, component), obj
end

-- A UI root with its orthographic camera (a UI camera on it) and a panel, as games build them;
-- answers the panel's object, the panel, the UI camera, the camera and the root's object.
function checks.uiScreen()
    local U = LuaUtils
    local rootObj = U.ComponentEx.get_sceneObject(U.UIRootEx._ctor(0))
    local camera, cameraObj = checks.under(rootObj, "Camera", "Camera")
    U.CameraEx.set_orthographic(camera, true)
    U.CameraEx.set_orthographicSize(camera, 1)
    local uiCamera = U.SceneObjectEx.AddComponent(cameraObj, "UICamera")
    local panel, panelObj = checks.under(rootObj, "Panel", "UIPanel")
    return panelObj, panel, uiCamera, camera, rootObj
end

-- As uiScreen, after destroying the screen the call before made, so that its camera and
-- widgets answer no more; the camera sees from z = -10.
local lastScreenRoot
function checks.freshUiScreen()
    if lastScreenRoot then LuaUtils.ObjectEx.DestroyImmediate(0, lastScreenRoot) end
    local panelObj, panel, uiCamera, camera, rootObj = checks.uiScreen()
    lastScreenRoot = rootObj
    LuaUtils.CameraEx.set_nearClipPlane(camera, -10)
    return panelObj, panel, uiCamera, camera, rootObj
end

return checks
