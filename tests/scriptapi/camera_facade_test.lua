-- The camera facade as a game script drives it: settings that read back, matrices that hold
-- until reset, conversions and rays, the physical lens, targets, command buffers and the
-- headless render with its callbacks.
local checks = require("checks")
local identity = checks.identityMatrix
local expectVector, near, fails = checks.expectVector, checks.near, checks.fails
local U = LuaUtils
local C = U.CameraEx
local T = {}

local function sameMatrix(a, b)
    for r = 0, 3 do
        for c = 0, 3 do
            local k = "m" .. r .. c
            if not near(a[k], b[k]) then return false end
        end
    end
    return true
end
local function isDependent(owner, id)
    for _, d in ipairs(U.Core.DependentsOf(owner) or {}) do if d == id then return true end end
    return false
end
-- Engine objects made through the engine glue, as ids.
local function idOf(object) return U.Common.ObjectToID(0, object) end

local made = {}
local function newCamera()
    local cam = C._ctor(0)
    made[#made + 1] = U.ComponentEx.get_sceneObject(cam)
    return cam
end
local function cleanUp()
    for _, obj in ipairs(made) do U.ObjectEx.DestroyImmediate(0, obj) end
    made = {}
    for _, name in ipairs({"onPreCull", "onPreRender", "onPostRender"}) do C["set_" .. name](0, nil) end
end

function T.settings_read_back_and_read_only_members_have_no_setter()
    local cam = newCamera()
    local cases = {
        {"fieldOfView", 45}, {"nearClipPlane", 0.5}, {"farClipPlane", 500}, {"orthographic", true},
        {"orthographicSize", 3}, {"depth", 2}, {"cullingMask", 5}, {"eventMask", 3}, {"renderingPath", 3},
        {"allowHDR", false}, {"allowMSAA", false}, {"allowDynamicResolution", true},
        {"forceIntoRenderTexture", true}, {"opaqueSortMode", 1}, {"transparencySortMode", 3},
        {"layerCullSpherical", true}, {"cameraType", 2}, {"useOcclusionCulling", false},
        {"depthTextureMode", 5}, {"clearStencilAfterLightingPass", true}, {"usePhysicalProperties", true},
        {"gateFit", 3}, {"targetDisplay", 2}, {"stereoTargetEye", 1}, {"stereoConvergence", 4},
        {"useJitteredProjectionMatrixForTransparentRendering", false}, {"clearFlags", 2}, {"aspect", 1.5},
        {"stereoSeparation", 0.25}, {"focalLength", 35},
    }
    for _, c in ipairs(cases) do
        C["set_" .. c[1]](cam, c[2])
        local got = C["get_" .. c[1]](cam)
        assert(got == c[2] or (type(got) == "number" and near(got, c[2], 1e-3)), c[1] .. " read back " .. tostring(got))
    end
    assert(C.get_actualRenderingPath(cam) == 3)
    C.set_renderingPath(cam, -1)
    assert(C.get_actualRenderingPath(cam) == 1, "the project's path is forward headless")
    local readOnly = {"actualRenderingPath", "velocity", "pixelWidth", "pixelHeight", "scaledPixelWidth",
        "scaledPixelHeight", "activeTexture", "cameraToWorldMatrix", "previousViewProjectionMatrix",
        "stereoEnabled", "stereoActiveEye", "areVRStereoViewMatricesWithinSingleCullTolerance",
        "commandBufferCount", "current", "main", "allCameras", "allCamerasCount"}
    for _, name in ipairs(readOnly) do assert(C["set_" .. name] == nil, name .. " has a setter") end
    assert(C.get_stereoEnabled(cam) == false and C.get_stereoActiveEye(cam) == 2, "mono headless")
    assert(C.get_enabled(cam) == true, "BehaviourEx answers through CameraEx")
    cleanUp()
end

function T.split_setters_take_components_and_results_come_back_whole()
    local cam = newCamera()
    C.set_transparencySortAxis_Ex(cam, 0, 1, 0)
    expectVector(C.get_transparencySortAxis(cam), 0, 1, 0, "sort axis")
    C.set_transparencySortMode(cam, 3)
    C.ResetTransparencySortSettings(cam)
    expectVector(C.get_transparencySortAxis(cam), 0, 0, 1, "sort axis reset")
    assert(C.get_transparencySortMode(cam) == 0)
    C.set_sensorSize_Ex(cam, 24, 12)
    local sensor = C.get_sensorSize(cam)
    assert(sensor.x == 24 and sensor.y == 12)
    C.set_lensShift_Ex(cam, 0.1, -0.2)
    assert(near(C.get_lensShift(cam).y, -0.2))
    C.set_backgroundColor_Ex(cam, 0.5, 0, 1, 1)
    assert(C.get_backgroundColor(cam).b == 1)
    C.set_pixelRect_Ex(cam, 0, 0, 640, 360)
    local rect = C.get_rect(cam)
    assert(rect.width == 0.5 and rect.height == 0.5 and C.get_pixelWidth(cam) == 640, "pixels over the screen")
    assert(C.get_scaledPixelWidth(cam) == 640 and C.get_pixelRect(cam).height == 360)
    local distances = {}
    for i = 1, 32 do distances[i] = i end
    C.set_layerCullDistances(cam, distances)
    assert(C.get_layerCullDistances(cam)[32] == 32)
    assert(C.get_scene(cam).isValid == false, "the invalid scene by default")
    C.set_scene(cam, {handle = 7, buildIndex = 1, name = "x"})
    assert(C.get_scene(cam).handle == 7)
    cleanUp()
end

function T.impossible_values_fail_clearly()
    local cam = newCamera()
    local cases = {
        {"a rendering path is -1 to 3, not 7", C.set_renderingPath, 7},
        {"a camera type is 1, 2, 4, 8 or 16, not 3", C.set_cameraType, 3},
        {"a depth texture mode is 0 to 7, not 8", C.set_depthTextureMode, 8},
        {"a target display is 0 to 7, not 9", C.set_targetDisplay, 9},
        {"no gate fit mode 5", C.set_gateFit, 5},
        {"a camera aspect must be positive", C.set_aspect, 0},
        {"layer cull distances are 32 numbers, not 3", C.set_layerCullDistances, {1, 2, 3}},
        {"clearFlags is 1 to 4, not 9", C.set_clearFlags, 9},
        {"a stereo eye is 0 (left) or 1 (right), not 2", C.GetStereoViewMatrix, 2},
        {"a camera event is 0 to 23, not 30", C.RemoveCommandBuffers, 30},
        {"no camera to copy from", C.CopyFrom, 0},
    }
    for _, c in ipairs(cases) do fails(c[1], c[2], cam, c[3]) end
    fails("an eye (0 left, 1 right, 2 mono) is 0 to 2, not 3", C.WorldToScreenPoint_Ex, cam, 0, 0, 1, 3)
    fails("is a Transform, not a Camera", C.get_fieldOfView, U.ComponentEx.get_transform(cam))
    cleanUp()
end

function T.set_matrices_hold_until_reset()
    local cam = newCamera()
    local computed = C.get_projectionMatrix(cam)
    C.set_projectionMatrix(cam, identity())
    C.set_fieldOfView(cam, 90)
    assert(sameMatrix(C.get_projectionMatrix(cam), identity()), "a set projection holds")
    assert(sameMatrix(C.get_nonJitteredProjectionMatrix(cam), identity()))
    C.set_fieldOfView(cam, 60)
    C.ResetProjectionMatrix(cam)
    assert(sameMatrix(C.get_projectionMatrix(cam), computed), "computed again")
    local view = C.get_worldToCameraMatrix(cam)
    C.set_worldToCameraMatrix(cam, identity())
    U.TransformEx.set_position_Ex(U.ComponentEx.get_transform(cam), 0, 0, -10)
    assert(sameMatrix(C.get_worldToCameraMatrix(cam), identity()))
    C.ResetWorldToCameraMatrix(cam)
    assert(not sameMatrix(C.get_worldToCameraMatrix(cam), view), "follows the moved transform")
    C.set_cullingMatrix(cam, identity())
    assert(sameMatrix(C.get_cullingMatrix(cam), identity()))
    C.ResetCullingMatrix(cam)
    assert(not sameMatrix(C.get_cullingMatrix(cam), identity()))
    C.set_aspect(cam, 3)
    C.ResetAspect(cam)
    assert(near(C.get_aspect(cam), 1280 / 720), "the screen's aspect")
    C.set_nearClipPlane(cam, 9)
    C.Reset(cam)
    assert(near(C.get_nearClipPlane(cam), 0.3) and C.get_fieldOfView(cam) == 60, "defaults back")
    cleanUp()
end

function T.conversions_rays_corners_and_the_oblique_plane()
    local cam = newCamera()
    U.TransformEx.set_position_Ex(U.ComponentEx.get_transform(cam), 1, 2, 3)
    for _, eye in ipairs({{}, {2}}) do
        expectVector(C.WorldToViewportPoint_Ex(cam, 1, 2, 13, unpack(eye)), 0.5, 0.5, 10, "ahead")
        expectVector(C.WorldToScreenPoint_Ex(cam, 1, 2, 13, unpack(eye)), 640, 360, 10, "screen")
        expectVector(C.ViewportToWorldPoint_Ex(cam, 0.5, 0.5, 4, unpack(eye)), 1, 2, 7, "back to world")
        expectVector(C.ScreenToWorldPoint_Ex(cam, 640, 360, 4, unpack(eye)), 1, 2, 7, "screen to world")
        local ray = C.ViewportPointToRay_Ex(cam, 0.5, 0.5, 0, unpack(eye))
        expectVector(ray.origin, 1, 2, 3.3, "ray origin")
        expectVector(ray.direction, 0, 0, 1, "ray direction")
        local top = C.ScreenPointToRay_Ex(cam, 640, 720, 0, unpack(eye))
        assert(near(top.direction.y / top.direction.z, math.tan(math.rad(30))), "the top edge at half the fov")
    end
    -- The left eye sits half the separation to the left: a point straight ahead of the camera
    -- is right of the centre for it.
    assert(C.WorldToViewportPoint_Ex(cam, 1, 2, 13, 0).x > 0.5)

    local given = {{x = 9, y = 9, z = 9}, {x = 9, y = 9, z = 9}, {x = 9, y = 9, z = 9}, {x = 9, y = 9, z = 9}}
    local corners = C.CalculateFrustumCorners_Ex(cam, 0, 0, 1, 1, 10, 2, given)
    local half = 10 * math.tan(math.rad(30))
    expectVector(corners[1], -half * 1280 / 720, -half, 10, "bottom left")
    expectVector(corners[3], half * 1280 / 720, half, 10, "top right")
    assert(#corners == 4 and given[1].x == 9 and given[4].z == 9, "the array given stays as it was")
    fails("the corners array needs room for 4 vectors", C.CalculateFrustumCorners_Ex, cam, 0, 0, 1, 1, 10, 2, {})

    local m = C.CalculateObliqueMatrix_Ex(cam, 0, 0.3, -1, -4)
    local x, y = 0.5, -1
    local z = 0.3 * y - 4
    local cz = m.m20 * x + m.m21 * y + m.m22 * z + m.m23
    local cw = m.m30 * x + m.m31 * y + m.m32 * z + m.m33
    assert(near(cz / cw, -1), "a point on the clip plane lies on the near plane")
    cleanUp()
end

function T.physical_lens_statics()
    assert(near(C.FocalLengthToFOV(0, 50, 24), 26.9915, 1e-3))
    assert(near(C.FOVToFocalLength(-5, C.FocalLengthToFOV(0, 35, 24), 24), 35, 1e-3))
    local cases = {{1, 100 / 24}, {2, 100 / 18}, {3, 100 / 18}, {4, 100 / 24}, {0, 100 / 24}}
    for _, c in ipairs(cases) do
        local m = C.CalculateProjectionMatrixFromPhysicalProperties_Ex(0, 50, 36, 24, 0, 0, 0.3, 100,
            {mode = c[1], aspect = 2})
        assert(near(m.m11, c[2]), "gate fit " .. c[1])
    end
    fails("clip planes need 0 < near < far", C.CalculateProjectionMatrixFromPhysicalProperties_Ex, 0, 50, 36, 24,
        0, 0, 5, 1, {mode = 1, aspect = 1})
    fails("no gate fit mode 9", C.CalculateProjectionMatrixFromPhysicalProperties_Ex, 0, 50, 36, 24, 0, 0, 1, 5,
        {mode = 9, aspect = 1})
end

function T.stereo_matrices_set_read_back_and_reset()
    local cam = newCamera()
    assert(C.get_areVRStereoViewMatricesWithinSingleCullTolerance(cam))
    local left = C.GetStereoViewMatrix(cam, 0)
    assert(not sameMatrix(left, C.GetStereoViewMatrix(cam, 1)), "the eyes sit apart")
    assert(near(left.m03 - C.get_worldToCameraMatrix(cam).m03, 0.011), "half the separation")
    C.SetStereoViewMatrix(cam, 1, identity())
    assert(sameMatrix(C.GetStereoViewMatrix(cam, 1), identity()))
    local turned = identity()
    turned.m00, turned.m02, turned.m20, turned.m22 = 0, 1, -1, 0
    C.SetStereoViewMatrix(cam, 1, turned)
    assert(not C.get_areVRStereoViewMatricesWithinSingleCullTolerance(cam), "eyes turned apart need two culls")
    C.ResetStereoViewMatrices(cam)
    assert(not sameMatrix(C.GetStereoViewMatrix(cam, 1), identity()))
    assert(C.get_areVRStereoViewMatricesWithinSingleCullTolerance(cam))
    C.SetStereoProjectionMatrix(cam, 0, identity())
    assert(sameMatrix(C.GetStereoProjectionMatrix(cam, 0), identity()))
    assert(sameMatrix(C.GetStereoNonJitteredProjectionMatrix(cam, 0), identity()))
    C.CopyStereoDeviceProjectionMatrixToNonJittered(cam, 0)
    C.ResetStereoProjectionMatrices(cam)
    assert(sameMatrix(C.GetStereoProjectionMatrix(cam, 0), C.get_projectionMatrix(cam)))
    cleanUp()
end

function T.target_texture_is_an_id_and_fails_when_none()
    local cam = newCamera()
    fails("answered no object", C.get_targetTexture, cam)
    fails("answered no object", C.get_activeTexture, cam)
    local rt = idOf(Engine.RenderTexture.New(200, 100, 24))
    C.set_targetTexture(cam, rt)
    assert(C.get_targetTexture(cam) == rt and isDependent(cam, rt), "the texture registered under the camera")
    assert(C.get_pixelWidth(cam) == 200 and near(C.get_aspect(cam), 2), "the target's size")
    C.set_targetTexture(cam, 0)
    fails("answered no object", C.get_targetTexture, cam)
    assert(C.get_pixelWidth(cam) == 1280)

    local a, b = Engine.RenderTexture.New(16, 8), Engine.RenderTexture.New(16, 8)
    C.SetTargetBuffers(cam, a.colorBuffer, a.depthBuffer)
    assert(C.get_pixelHeight(cam) == 8)
    C.SetTargetBuffers(cam, {a.colorBuffer, b.colorBuffer}, b.depthBuffer)
    fails("does not match", C.SetTargetBuffers, cam, Engine.RenderTexture.New(4, 4).colorBuffer, a.depthBuffer)
    fails("not the depth buffer", C.SetTargetBuffers, cam, a.colorBuffer, a.colorBuffer)
    fails("a render texture depth is 0, 16, 24 or 32 bits, not 5", Engine.RenderTexture.New, 4, 4, 5)
    cleanUp()
end

function T.render_runs_callbacks_command_buffers_and_clears_the_target()
    local cam = newCamera()
    local journal = {}
    C.set_onPreCull(-40, function(id) journal[#journal + 1] = {"cull", id, C.get_current(0)} end)
    C.set_onPreRender(-40, function(id) journal[#journal + 1] = {"pre", id} end)
    C.set_onPostRender(-40, function(id) journal[#journal + 1] = {"post", id} end)
    assert(C.get_onPreCull(0) ~= nil)
    local buffer = Engine.CommandBuffer.New("blur")
    C.AddCommandBuffer(cam, 4, buffer)
    C.AddCommandBufferAsync(cam, 9, buffer, 1)
    assert(C.get_commandBufferCount(cam) == 2 and C.GetCommandBuffers(cam, 4)[1] == buffer)
    assert(#C.GetCommandBuffers(cam, 5) == 0)
    fails("a compute queue type is 0 to 2, not 3", C.AddCommandBufferAsync, cam, 9, buffer, 3)
    local rtObject = Engine.RenderTexture.New(2, 2, 0)
    C.set_targetTexture(cam, idOf(rtObject))
    C.set_clearFlags(cam, 2)
    C.set_backgroundColor_Ex(cam, 1, 0, 0, 1)

    C.Render(cam)
    assert(#journal == 3 and journal[1][1] == "cull" and journal[3][1] == "post", "callback order")
    assert(journal[1][2] == cam and journal[1][3] == cam and isDependent(-40, cam), "with the camera, current")
    assert(buffer.executionCount == 2)
    local r, g, _, a = rtObject:GetPixel(1, 1)
    assert(r == 1 and g == 0 and a == 1, "cleared to the background colour")
    fails("answered no object", C.get_current, 0)
    C.RenderDontRestore(cam)
    assert(C.get_current(0) == cam)
    C.SetupCurrent(0, 0)
    fails("answered no object", C.get_current, 0)

    C.RemoveCommandBuffer(cam, 4, buffer)
    assert(C.get_commandBufferCount(cam) == 1)
    C.RemoveAllCommandBuffers(cam)
    assert(C.get_commandBufferCount(cam) == 0)
    local shader = idOf(Engine.Shader.New("Hidden/Ids"))
    C.SetReplacementShader(cam, shader, "RenderType")
    C.RenderWithShader(cam, shader, "")
    C.ResetReplacementShader(cam)
    assert(#journal == 9 and buffer.executionCount == 4)
    C.set_onPreRender(0, function() C.Render(cam) end)
    fails("is rendering already", C.Render, cam)
    expectVector(C.get_velocity(cam), 0, 0, 0, "no time passed between the renders")
    cleanUp()
    assert(C.get_onPreCull(0) == nil)
end

function T.render_to_cubemap_dispatches_on_the_exact_class()
    local cam = newCamera()
    local renders = 0
    C.set_onPreCull(0, function() renders = renders + 1 end)
    C.set_clearFlags(cam, 2)
    C.set_backgroundColor_Ex(cam, 0, 1, 0, 1)
    local cube = Engine.Cubemap.New(4)
    local cubeId = idOf(cube)
    local flat = idOf(Engine.RenderTexture.New(4, 4))
    local cubeTexture = Engine.RenderTexture.New(4, 4)
    cubeTexture.dimension = 4
    local painted = U.Texture2DEx._ctor(0, 4, 4)
    local cases = {
        {{cubeId, 1 + 4, 2}, true, 2},
        {{cubeId, 63}, true, 6},
        {{cubeId}, true, 6},
        {{idOf(cubeTexture), 32}, true, 1},
        {{flat}, false, 0},
        {{painted}, false, 0},
        {{painted, 63}, false, 0},
    }
    for i, c in ipairs(cases) do
        renders = 0
        assert(C.RenderToCubemap(cam, unpack(c[1])) == c[2], "answer " .. i)
        assert(renders == c[3], "renders " .. i .. ": " .. renders)
    end
    local _, g = cubeTexture:GetPixel(0, 0, 5)
    assert(g == 1, "the masked face of the cube render texture")
    for _, d in ipairs({{cubeId, 4}, {idOf(cubeTexture), 4}, {flat, 2}, {painted, 2}}) do
        assert(U.TextureEx.get_dimension(d[1]) == d[2], "the dimension of texture " .. d[1])
    end
    fails("no cube map to render into", C.RenderToCubemap, cam, 123456, 63, 2)
    cleanUp()
end

function T.copy_from_and_the_cameras_of_the_scene()
    local a, b = newCamera(), newCamera()
    C.set_fieldOfView(a, 20)
    U.TransformEx.set_position_Ex(U.ComponentEx.get_transform(a), 4, 5, 6)
    C.CopyFrom(b, a)
    assert(C.get_fieldOfView(b) == 20)
    expectVector(U.TransformEx.get_position(U.ComponentEx.get_transform(b)), 4, 5, 6, "transform copied")

    local ids = {a, b, a}
    local count = C.GetAllCameras(0, ids)
    assert(count == math.min(3, C.get_allCamerasCount(0)) and count >= 2, "as many as there are and fit")
    assert(ids[1] == a and ids[2] == b and ids[3] == a and #ids == 3, "the array stays")
    local disabled = {}
    for _, cam in ipairs(C.get_allCameras(0)) do
        U.BehaviourEx.set_enabled(cam, false)
        disabled[#disabled + 1] = cam
    end
    assert(C.get_allCameras(0) == nil and C.get_allCamerasCount(0) == 0, "no camera answers none")
    for _, cam in ipairs(disabled) do U.BehaviourEx.set_enabled(cam, true) end
    cleanUp()
end

return T
