-- The facade conventions, table-driven over a handful of members, and the handle tables as
-- scripts reach them.
local checks = require("checks")
local fails, expectVector, near = checks.fails, checks.expectVector, checks.near
local U = LuaUtils
local T = {}

local function newObject(name) return U.SceneObjectEx._ctor(0, name) end
local function transformOf(id) return U.SceneObjectEx.get_transform(id) end

function T.property_pairs_read_back_what_was_written()
    local id = newObject("pairs")
    local tr = transformOf(id)
    local cases = {
        {U.SceneObjectEx, id, "layer", 5},
        {U.SceneObjectEx, id, "tag", "Player"},
        {U.ObjectEx, id, "name", "renamed"},
        {U.BehaviourEx, U.SceneObjectEx.AddComponent(id, "Root"), "enabled", false},
    }
    for _, c in ipairs(cases) do
        local facade, target, member, value = c[1], c[2], c[3], c[4]
        facade["set_" .. member](target, value)
        assert(facade["get_" .. member](target) == value, member)
    end
    local split = {
        {"localPosition", {1, 2, 3}}, {"position", {4, 5, 6}}, {"localScale", {2, 2, 2}},
        {"eulerAngles", {0, 90, 0}}, {"localEulerAngles", {10, 20, 30}},
    }
    for _, c in ipairs(split) do
        U.TransformEx["set_" .. c[1] .. "_Ex"](tr, c[2][1], c[2][2], c[2][3])
        expectVector(U.TransformEx["get_" .. c[1]](tr), c[2][1], c[2][2], c[2][3], c[1])
    end
end

function T.read_only_members_have_no_setter_and_split_setters_no_plain_form()
    for _, name in ipairs({"set_activeSelf", "set_activeInHierarchy", "set_childCount", "set_root",
                           "set_lossyScale", "set_localToWorldMatrix"}) do
        local facade = name:find("active") and U.SceneObjectEx or U.TransformEx
        assert(facade[name] == nil, name .. " exists")
    end
    assert(U.TransformEx.set_localPosition == nil, "a split property has a plain setter")
    assert(U.TransformEx.set_localPosition_Ex ~= nil)
    assert(U.TransformEx.Translate_Ex ~= nil and U.TransformEx.Translate ~= nil)
end

function T.object_results_are_dependents_of_the_target_and_empty_ones_fail()
    local parent, child = newObject("p"), newObject("c")
    local pt, ct = transformOf(parent), transformOf(child)
    U.TransformEx.SetParent(ct, pt)
    local got = U.TransformEx.get_parent(ct)
    assert(got == pt, "parent id")
    local listed = false
    for _, dependent in ipairs(U.Core.DependentsOf(ct)) do listed = listed or dependent == pt end
    assert(listed, "the parent is not a dependent of the child's transform")
    fails("answered no object", U.TransformEx.get_parent, pt)
    assert(U.TransformEx.GetChild(pt, 0) == ct)
    fails("answered no object", U.TransformEx.GetChild, pt, 3)
end

function T.object_arguments_resolve_ids_and_zero_passes_empty()
    local parent, child = newObject("p2"), newObject("c2")
    local pt, ct = transformOf(parent), transformOf(child)
    U.TransformEx.set_parent(ct, pt)
    assert(U.TransformEx.get_childCount(pt) == 1)
    U.TransformEx.set_parent(ct, 0)  -- an unregistered id: logged, then detaches
    assert(U.TransformEx.get_childCount(pt) == 0)
end

function T.id_arrays_come_back_in_order_and_nil_for_none()
    local top = newObject("arrays")
    local a, b = newObject("a"), newObject("b")
    U.TransformEx.SetParent(transformOf(a), transformOf(top))
    U.TransformEx.SetParent(transformOf(b), transformOf(top))
    local all = U.SceneObjectEx.GetComponentsInChildren(top, "Transform")
    assert(#all == 3 and all[1] == transformOf(top) and all[3] == transformOf(b), "order")
    assert(U.SceneObjectEx.GetComponents(top, "Camera") == nil, "an empty result is not nil")
    assert(U.SceneObjectEx.GetComponents(top, "Transform", {1, 2}) == nil, "a results list answered")
end

function T.split_and_plain_forms_move_the_same_way()
    local tr = transformOf(newObject("moves"))
    U.TransformEx.Translate_Ex(tr, 1, 0, 0)
    U.TransformEx.Translate(tr, 0, 2, 0)
    U.TransformEx.Translate_Ex(tr, 0, 0, 3, Engine.Space.World)
    expectVector(U.TransformEx.get_position(tr), 1, 2, 3, "translate")
    U.TransformEx.Rotate(tr, 0, 90, 0)
    expectVector(U.TransformEx.get_forward(tr), 1, 0, 0, "rotate")
    U.TransformEx.Translate(tr, 0, 0, 1)  -- in its own axes: along +x now
    expectVector(U.TransformEx.get_position(tr), 2, 2, 3, "self space")
    U.TransformEx.Rotate_Ex(tr, 0, 1, 0, -90, Engine.Space.World)
    expectVector(U.TransformEx.get_forward(tr), 0, 0, 1, "axis angle")
    U.TransformEx.set_position_Ex(tr, 0, 0, 0)
    U.TransformEx.LookAt_Ex(tr, 0, 0, -5)
    expectVector(U.TransformEx.get_forward(tr), 0, 0, -1, "look at")
    U.TransformEx.set_position_Ex(tr, 1, 0, 0)
    U.TransformEx.RotateAround_Ex(tr, 0, 0, 0, 0, 1, 0, 90)
    expectVector(U.TransformEx.get_position(tr), 0, 0, -1, "rotate around")
    expectVector(U.TransformEx.InverseTransformPoint_Ex(tr, 0, 0, -1), 0, 0, 0, "inverse point")
end

function T.relative_to_a_transform_id_uses_its_axes()
    local mover, guide = transformOf(newObject("mover")), transformOf(newObject("guide"))
    U.TransformEx.set_eulerAngles_Ex(guide, 0, 90, 0)
    U.TransformEx.Translate_Ex(mover, 0, 0, 1, guide)
    expectVector(U.TransformEx.get_position(mover), 1, 0, 0, "relativeTo_obj")
end

function T.sibling_order_and_cycles()
    local top = transformOf(newObject("top"))
    local a, b = transformOf(newObject("a")), transformOf(newObject("b"))
    U.TransformEx.SetParent(a, top)
    U.TransformEx.SetParent(b, top)
    U.TransformEx.SetAsFirstSibling(b)
    assert(U.TransformEx.GetSiblingIndex(b) == 0 and U.TransformEx.GetChild(top, 1) == a)
    assert(U.TransformEx.IsChildOf(a, top) and not U.TransformEx.IsChildOf(top, a))
    fails("its own ancestor", U.TransformEx.set_parent, top, a)
    fails("its own ancestor", U.TransformEx.SetParent, top, top)
    U.TransformEx.DetachChildren(top)
    assert(U.TransformEx.get_childCount(top) == 0)
end

function T.base_facades_answer_inherited_members_and_no_transform_ctor()
    assert(U.TransformEx.get_sceneObject ~= nil, "ComponentEx through TransformEx")
    assert(U.TransformEx.get_name ~= nil, "ObjectEx through TransformEx")
    assert(U.RootEx.get_enabled ~= nil, "BehaviourEx through RootEx")
    assert(rawget(U.TransformEx, "_ctor") == nil and U.TransformEx._ctor == nil, "TransformEx._ctor")
    local id = newObject("inherit")
    assert(U.TransformEx.get_sceneObject(transformOf(id)) == id)
    assert(U.ObjectEx.GetInstanceID(id) == id)
end

function T.number_arguments_take_what_lua_numbers_take()
    local tr = transformOf(newObject("numbers"))
    U.TransformEx.set_localPosition_Ex(tr, "1.5", 0, "2")
    expectVector(U.TransformEx.get_localPosition(tr), 1.5, 0, 2, "numeric strings")
    U.TransformEx.set_localPosition_Ex(tr, 0, "0", 0)
    expectVector(U.TransformEx.get_localPosition(tr), 0, 0, 0, "zeros")
    for _, bad in ipairs({{"x"}, {{}}, {nil}, {true}}) do
        fails("number", U.TransformEx.set_localPosition_Ex, tr, 1, bad[1], 3)
    end
    for _, bad in ipairs({"x", 1.5, 2 ^ 40}) do
        fails("object id", U.TransformEx.get_localPosition, bad)
    end
end

-- The errors name the classes as scripts know them, and the way to the wanted one.
function T.wrong_kind_and_destroyed_targets_fail_clearly()
    local id = newObject("target")
    local tr = transformOf(id)
    local material = U.MaterialEx._ctor(0, U.Core.AddObject(Engine.Shader.New("Plain", {})))
    local cases = {
        {U.TransformEx.get_position, id, "is a SceneObject, not a Transform; use SceneObjectEx.get_transform"},
        {U.CameraEx.get_fieldOfView, id, 'is a SceneObject, not a Camera; use SceneObjectEx.GetComponent(id, "Camera")'},
        {U.CameraEx.get_fieldOfView, tr, 'is a Transform, not a Camera; use ComponentEx.GetComponent(id, "Camera")'},
        {U.SceneObjectEx.get_activeSelf, tr, "is a Transform, not a SceneObject; use ComponentEx.get_sceneObject"},
        {U.TransformEx.get_position, material, "is a Material, not a Transform"},
        {U.TransformEx.get_position, 987654, "is not registered (a Transform was expected)"},
    }
    for _, c in ipairs(cases) do
        local ok, err = pcall(c[1], c[2])
        assert(not ok and tostring(err):find("object id " .. c[2] .. " " .. c[3], 1, true), tostring(err))
        assert(not tostring(err):find("orn::", 1, true), err)
    end
    U.ObjectEx.DestroyImmediate(0, id)
    fails("was destroyed (a Transform)", U.TransformEx.get_position, tr)
    assert(U.Core.Contains(id), "destruction removed the id")
    -- What stays of a destroyed object still answers while its id is registered.
    assert(U.ObjectEx.GetInstanceID(id) == id and U.ObjectEx.GetHashCode(tr) == tr)
    assert(U.ObjectEx.ToString(id) == "target (SceneObject)", U.ObjectEx.ToString(id))
    assert(U.ObjectEx.ToString(tr) == "target (Transform)", U.ObjectEx.ToString(tr))
    U.Core.CollectGarbage()
    assert(not U.Core.Contains(id) and not U.Core.Contains(tr))
    fails("is not registered", U.ObjectEx.GetInstanceID, id)
end

-- An object argument whose id names nothing of its class passes an empty reference, whether
-- the operation has one form or several.
function T.a_wrong_class_object_argument_passes_empty_in_every_form()
    local parent, child, other = newObject("p3"), newObject("c3"), newObject("o3")
    local pt, ct = transformOf(parent), transformOf(child)
    local X = U.TransformEx
    X.set_parent(ct, pt)
    X.set_parent(ct, other)  -- a scene object's id where a transform goes: one form
    assert(X.get_childCount(pt) == 0, "detached by the empty reference")
    X.SetParent(ct, pt)
    X.SetParent(ct, other)  -- SetParent has two forms
    assert(X.get_childCount(pt) == 0, "SetParent with a wrong-class id")
    assert(X.IsChildOf(ct, other) == false)
    X.set_position_Ex(ct, 0, 0, 0)
    X.Translate(ct, 1, 2, 3, other)  -- relative to nothing: world axes
    expectVector(X.get_position(ct), 1, 2, 3, "translate relative to an empty reference")
end

-- Every member that takes a component class takes its name or its class table.
function T.class_arguments_take_a_name_or_a_class_table()
    local top, kid = newObject("classes"), newObject("classes kid")
    local S, C = U.SceneObjectEx, U.ComponentEx
    U.TransformEx.SetParent(transformOf(kid), transformOf(top))
    local cam = S.AddComponent(kid, Engine.Camera)
    assert(U.CameraEx.get_fieldOfView(cam) > 0, "AddComponent with a class table made a camera")
    assert(S.AddComponent(top, "Camera") ~= nil)
    for _, class in ipairs({"Camera", Engine.Camera}) do
        local label = type(class) == "string" and "by name" or "by class table"
        assert(S.GetComponent(kid, class) == cam, label)
        assert(S.GetComponents(kid, class)[1] == cam, label)
        assert(S.GetComponentInChildren(top, class) ~= nil, label)
        assert(#S.GetComponentsInChildren(top, class, true) == 2, label)
        assert(C.GetComponentInParent(cam, class) == cam, label)
        assert(#C.GetComponentsInParent(cam, class, false) == 2, label)
        assert(U.ObjectEx.FindObjectOfType(0, class) ~= nil, label)
        assert(#U.ObjectEx.FindObjectsOfType(0, class) >= 2, label)
    end
    assert(S.GetComponent(kid, Engine.Transform) == transformOf(kid))
    fails("no overload", S.GetComponents, kid, 5)
    fails("class table expected", S.AddComponent, kid, {})
end

function T.constructors_register_under_the_owner()
    local owner = newObject("owner")
    local made = U.SceneObjectEx._ctor(owner, "made", {"Root"})
    assert(U.ObjectEx.get_name(made) == "made")
    assert(U.SceneObjectEx.GetComponent(made, "Root") ~= nil)
    assert(U.Core.DependentsOf(owner)[1] == made)
    local root = U.RootEx._ctor(owner)
    assert(U.RootEx.get_id(root) == root)
end

function T.static_members_register_under_any_owner()
    local id = newObject("findme")
    local a = U.SceneObjectEx.Find(-11, "findme")
    local b = U.SceneObjectEx.Find(-12, "findme")
    assert(a == id and b == id)
    assert(U.Core.DependentsOf(-11)[1] == id and U.Core.DependentsOf(-12)[1] == id)
    local copy = U.ObjectEx.Instantiate_Ex(id, id, 1, 2, 3, 0, 0, 0, 1)
    assert(copy ~= id and U.ObjectEx.get_name(copy) == "findme(Clone)")
    expectVector(U.TransformEx.get_position(transformOf(copy)), 1, 2, 3, "instantiate")
end

function T.type_codes_and_conversions()
    local C = U.Common
    local id = newObject("typed")
    local tr = transformOf(id)
    local root = C.AppendRoot(id)
    assert(C.AppendRoot(id) == root, "a second root")
    assert(C.GetObjectType(id) == C.ObjectType.SceneObject and C.GetObjectType(tr) == C.ObjectType.Transform)
    assert(C.GetObjectType(root) == 0)
    assert(C.IsType(root, C.ObjectType.Object) and not C.IsType(tr, C.ObjectType.SceneObject))
    assert(C.EqualsType(tr, C.ObjectType.Transform) and not C.IsType(tr, 0))
    assert(C.GetSceneObject(tr) ~= nil and C.ObjectToID(root, nil) == 0)
    local r = U.Core.GetObject(root)
    assert(r.id == root and U.Core.GetObject(r:GetSceneObjectID("")) ~= nil)
end

function T.the_removal_pass_drops_a_destroyed_roots_ids()
    local id = newObject("rooted")
    local child = newObject("child")
    U.TransformEx.SetParent(transformOf(child), transformOf(id))
    local root = U.Common.AppendRoot(id)
    local childObject = U.RootEx.GetSceneObjectID(root, "child")
    local childTransform = U.RootEx.GetComponentID(root, "child", "Transform")
    U.ObjectEx.DestroyImmediate(0, id)
    assert(U.Core.Contains(root) and U.Core.Contains(childObject))
    U.Core.LateUpdate()
    assert(not U.Core.Contains(root) and not U.Core.Contains(childObject) and not U.Core.Contains(childTransform))
end

function T.confused_object_ids_dispatch_on_the_exact_class()
    local shader = U.Core.AddObject(Engine.Shader.New("Unlit/Texture"))
    local a = U.MaterialEx._ctor(0, shader)
    local b = U.MaterialEx._ctor(0, shader)
    assert(a > 0 and b > 0 and a ~= b, "a shader makes a new material every call")
    assert(U.MaterialEx.get_shader(a) == shader)
    U.MaterialEx.SetColor_Ex(a, "_Tint", 1, 0.5, 0, 1)
    local copy = U.MaterialEx._ctor(0, a)
    local c = U.MaterialEx.GetColor(copy, "_Tint")
    assert(copy ~= a and c.r == 1 and c.g == 0.5 and c.a == 1, "a copy of the material")
    assert(U.MaterialEx._ctor(0, newObject("not a shader")) == -1)
end

function T.renderer_materials_are_own_copies_and_nil_when_none()
    local id = newObject("drawn")
    local r = U.SceneObjectEx.AddComponent(id, "MeshRenderer")
    assert(U.RendererEx.get_materials(r) == nil and U.RendererEx.get_sharedMaterials(r) == nil)
    local shared = U.MaterialEx._ctor(0, U.Core.AddObject(Engine.Shader.New("Diffuse")))
    U.RendererEx.set_sharedMaterials(r, {shared})
    local own = U.RendererEx.get_materials(r)
    assert(#own == 1 and own[1] ~= shared, "materials hands out the shared one")
    assert(U.RendererEx.get_sharedMaterials(r)[1] == own[1])
    U.RendererEx.GetMaterials(r, {shared})
    U.MeshRendererEx.set_enabled(r, false)
    assert(U.MeshRendererEx.get_enabled(r) == false, "RendererEx through MeshRendererEx")
end

function T.tag_searches_answer_ids_or_nil()
    local id = newObject("tagged")
    U.SceneObjectEx.set_tag(id, "Enemy")
    local all = U.SceneObjectEx.FindSceneObjectsWithTag(0, "Enemy")
    assert(all and all[#all] == id, "the tagged object")
    assert(U.SceneObjectEx.FindSceneObjectsWithTag(0, "NoSuchTag") == nil)
    assert(pcall(U.SceneObjectEx.FindWithTag, 0, "NoSuchTag") == false, "an absent object fails the call")
end

function T.animation_clips_by_id_and_states_unchanged()
    local id = newObject("animated")
    local anim = U.SceneObjectEx.AddComponent(id, "Animation")
    local clip = U.Core.AddObject(Engine.AnimationClip.New("walk", 1.5))
    U.AnimationEx.AddClip(anim, clip, "walk")
    assert(U.AnimationEx.GetClipCount(anim) == 1)
    assert(U.AnimationEx.get_Item(anim, "walk") ~= nil, "the state")
    U.AnimationEx.set_clip(anim, clip)
    assert(U.AnimationEx.get_clip(anim) == clip)
    assert(U.AnimationEx.get_enabled(anim) == true, "BehaviourEx through AnimationEx")
end

function T.cameras_convert_points_and_answer_static_members_by_id()
    local C = U.CameraEx
    local before = C.get_allCamerasCount(0)
    local cam = C._ctor(0)
    local obj = U.ComponentEx.get_sceneObject(cam)
    U.SceneObjectEx.set_tag(obj, "MainCamera")
    assert(C.get_main(-21) == cam and C.get_main(-22) == cam, "main by any owner")
    assert(C.get_allCamerasCount(0) == before + 1 and C.get_allCameras(0)[before + 1] == cam)
    assert(C.get_enabled(cam) == true, "BehaviourEx through CameraEx")
    C.set_backgroundColor_Ex(cam, 1, 0, 0, 1)
    local bg = C.get_backgroundColor(cam)
    assert(bg.r == 1 and bg.g == 0 and bg.a == 1)
    C.set_rect_Ex(cam, 0, 0, 0.5, 1)
    assert(C.get_pixelWidth(cam) == 640 and C.get_rect(cam).width == 0.5)
    C.set_rect_Ex(cam, 0, 0, 1, 1)
    local ahead = C.WorldToViewportPoint_Ex(cam, 0, 0, 10)
    expectVector(ahead, 0.5, 0.5, 10, "a point straight ahead")
    local back = C.ViewportToWorldPoint_Ex(cam, 0.25, 0.75, 7)
    local again = C.WorldToViewportPoint_Ex(cam, back.x, back.y, back.z)
    expectVector(again, 0.25, 0.75, 7, "viewport round trip")
    local screen = C.WorldToScreenPoint_Ex(cam, 0, 0, 10)
    expectVector(screen, 640, 360, 10, "screen point")
    assert(C.GetAllCameras(0, {cam, cam, cam}) >= 1)
    fails("clearFlags", C.set_clearFlags, cam, 9)
    U.ObjectEx.DestroyImmediate(0, obj)
end

return T
