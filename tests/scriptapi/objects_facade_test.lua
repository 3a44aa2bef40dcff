-- The object, scene object, component and behaviour facades' own members, and the transform's
-- hierarchy members, table-driven where they share a shape.
local checks = require("checks")
local fails = checks.fails
local U = LuaUtils
local O, S, C, B, T = U.ObjectEx, U.SceneObjectEx, U.ComponentEx, U.BehaviourEx, U.TransformEx
local Tests = {}

local function isDependent(owner, id)
    for _, dependent in ipairs(U.Core.DependentsOf(owner) or {}) do
        if dependent == id then return true end
    end
    return false
end

function Tests.constructors_make_a_fresh_object_registered_under_the_owner()
    local owner = S._ctor(0, "ctor owner")
    local cases = {
        {O, "Object", function(id) return O.get_name(id) == "" end},
        {C, "Component", function(id) return S.get_transform(C.get_sceneObject(id)) == C.get_transform(id) end},
        {B, "Behaviour", function(id) return B.get_enabled(id) and B.get_isActiveAndEnabled(id) end},
    }
    for _, c in ipairs(cases) do
        local facade, kind, check = c[1], c[2], c[3]
        local a, b = facade._ctor(owner), facade._ctor(owner)
        assert(a ~= b, kind .. ": a new object on every call")
        assert(isDependent(owner, a) and isDependent(owner, b), kind .. " is not a dependent of its owner")
        assert(O.GetInstanceID(a) == a and O.ToString(a):find(kind, 1, true), kind .. ": " .. O.ToString(a))
        assert(check(a), kind)
    end
    -- A constructor is not inherited: a facade without one has none.
    for _, name in ipairs({"TransformEx", "TextureEx"}) do assert(U[name]._ctor == nil, name .. "._ctor") end
    assert(U.TransformEx.get_name ~= nil and U.TextureEx.GetInstanceID ~= nil, "other members are")
    local bare = O._ctor(owner)
    fails("is an Object, not a SceneObject", S.get_transform, bare)
    O.Destroy(0, bare)
    fails("was destroyed", O.get_name, bare)
end

function Tests.hide_flags_and_static_flags_read_back_and_instantiate_copies_them()
    local HideFlags = Engine.HideFlags
    local expected = {None = 0, HideInHierarchy = 1, HideInInspector = 2, DontSaveInEditor = 4, NotEditable = 8,
                      DontSaveInBuild = 16, DontUnloadUnusedAsset = 32, DontSave = 52, HideAndDontSave = 61}
    local id = S._ctor(0, "flags")
    for name, value in pairs(expected) do
        assert(HideFlags[name] == value, name)
        O.set_hideFlags(id, value)
        assert(O.get_hideFlags(id) == value, name)
    end
    O.set_hideFlags(id, HideFlags.HideAndDontSave)
    for _, bad in ipairs({64, -1, 128 + 1}) do fails("is not a set of hide flags", O.set_hideFlags, id, bad) end
    assert(O.get_hideFlags(id) == 61, "a refused value leaves the flags")
    assert(S.get_isStatic(id) == false)
    S.set_isStatic(id, true)
    assert(S.get_isStatic(id) == true)
    local transform = S.get_transform(id)
    O.set_hideFlags(transform, HideFlags.NotEditable)
    local copy = O.Instantiate(0, id)
    assert(O.get_hideFlags(copy) == 61 and S.get_isStatic(copy) == true, "the clone's flags")
    assert(O.get_hideFlags(S.get_transform(copy)) == HideFlags.NotEditable, "the clone's transform flags")
end

function Tests.a_scene_object_answers_its_scene_whole()
    local a, b = S._ctor(0, "in scene a"), S._ctor(0, "in scene b")
    local scene = S.get_scene(a)
    assert(type(scene) == "table" and scene.isValid == true and type(scene.name) == "string")
    assert(type(scene.buildIndex) == "number")
    assert(S.get_scene(b).handle == scene.handle, "two objects of one scene")
    assert(S.set_scene == nil, "scene is read-only")
end

function Tests.primitives_carry_a_generated_mesh_and_a_renderer()
    local P = Engine.PrimitiveType
    local shapes = {
        {P.Sphere, "Sphere", 425}, {P.Capsule, "Capsule", 450}, {P.Cylinder, "Cylinder", 150},
        {P.Cube, "Cube", 24}, {P.Plane, "Plane", 121}, {P.Quad, "Quad", 4},
    }
    local owner = S._ctor(0, "primitive owner")
    for _, shape in ipairs(shapes) do
        local id = S.CreatePrimitive(owner, shape[1])
        assert(isDependent(owner, id), shape[2])
        assert(O.get_name(id) == shape[2], O.get_name(id))
        assert(S.GetComponent(id, Engine.MeshRenderer) ~= nil, shape[2] .. " renderer")
        local filter = U.Core.GetObject(S.GetComponent(id, "MeshFilter"))
        assert(#filter.sharedMesh.vertices == shape[3], shape[2] .. " vertices: " .. #filter.sharedMesh.vertices)
        assert(#filter.sharedMesh.triangles > 0)
    end
    for _, bad in ipairs({6, -1, 100}) do fails("no primitive type", S.CreatePrimitive, owner, bad) end
end

function Tests.get_component_takes_a_class_name_or_a_class_table()
    local id = S.CreatePrimitive(0, Engine.PrimitiveType.Cube)
    local filter = S.GetComponent(id, "MeshFilter")
    local tr = S.get_transform(id)
    local cases = {
        {S, id, Engine.MeshFilter, filter}, {C, tr, Engine.MeshFilter, filter}, {S, id, Engine.Transform, tr},
        {C, filter, Engine.Component, tr}, {S, id, "Renderer", S.GetComponent(id, Engine.Renderer)},
    }
    for i, c in ipairs(cases) do
        local facade, target, type, want = c[1], c[2], c[3], c[4]
        assert(facade.GetComponent(target, type) == want, "case " .. i)
    end
    local made = S._ctor(0, "made of classes", {Engine.MeshFilter, "MeshRenderer"})
    assert(S.GetComponent(made, Engine.MeshFilter) and S.GetComponent(made, "MeshRenderer"), "constructor classes")
    fails("no component class named 'Nope'", S._ctor, 0, "bad", {"Nope"})
    fails("answered no object", S.GetComponent, id, Engine.Animator)
    fails("answered no object", C.GetComponent, tr, Engine.Animation)
    -- A static facade table or a plain table is no class table: no form takes it.
    for _, notAType in ipairs({U.CameraEx, {}, 3}) do assert(not pcall(S.GetComponent, id, notAType)) end
end

function Tests.has_changed_is_set_by_changes_and_cleared_by_scripts()
    local parent, child = S._ctor(0, "changed parent"), S._ctor(0, "changed child")
    local pt, ct = S.get_transform(parent), S.get_transform(child)
    T.SetParent(ct, pt)
    assert(T.get_hasChanged(ct), "a new transform counts as changed")
    local changes = {  -- what changes; whether the parent and the child then report a change
        {"parent position", function() T.set_localPosition_Ex(pt, 1, 0, 0) end, true, true},
        {"child rotation", function() T.Rotate(ct, 0, 45, 0) end, false, true},
        {"parent scale", function() T.set_localScale_Ex(pt, 2, 2, 2) end, true, true},
        {"sibling order", function() T.SetAsFirstSibling(ct) end, false, false},
    }
    for _, c in ipairs(changes) do
        T.set_hasChanged(pt, false)
        T.set_hasChanged(ct, false)
        c[2]()
        assert(T.get_hasChanged(pt) == c[3], c[1] .. ": the parent")
        assert(T.get_hasChanged(ct) == c[4], c[1] .. ": the child")
    end
    T.set_hasChanged(ct, true)
    assert(T.get_hasChanged(ct) and not T.get_hasChanged(pt), "a script sets it")
end

function Tests.hierarchy_count_and_capacity()
    local top, mid, leaf = S._ctor(0, "h top"), S._ctor(0, "h mid"), S._ctor(0, "h leaf")
    local tt, mt, lt = S.get_transform(top), S.get_transform(mid), S.get_transform(leaf)
    T.SetParent(mt, tt)
    T.SetParent(lt, mt)
    for _, t in ipairs({tt, mt, lt}) do assert(T.get_hierarchyCount(t) == 3) end
    assert(T.set_hierarchyCount == nil, "hierarchyCount is read-only")
    assert(T.get_hierarchyCapacity(lt) == 3)
    T.set_hierarchyCapacity(lt, 16)
    assert(T.get_hierarchyCapacity(tt) == 16)
    fails("below the 3 transforms", T.set_hierarchyCapacity, mt, 2)
    assert(T.get_hierarchyCapacity(tt) == 16)
end

function Tests.the_child_enumerator_steps_the_children_in_sibling_order()
    local top = S._ctor(0, "enum top")
    local tt = S.get_transform(top)
    local children = {}
    for i = 1, 3 do
        children[i] = S.get_transform(S._ctor(0, "enum child " .. i))
        T.SetParent(children[i], tt)
    end
    T.SetAsFirstSibling(children[3])
    local e = T.GetEnumerator(tt)
    assert(e.Current == nil, "Current before MoveNext")
    local order = {children[3], children[1], children[2]}
    for pass = 1, 2 do
        for i = 1, 3 do
            assert(e:MoveNext(), "pass " .. pass .. " step " .. i)
            assert(e.Current:GetInstanceID() == order[i], "pass " .. pass .. " step " .. i)
        end
        assert(not e:MoveNext())
        e:Reset()
    end
    assert(not T.GetEnumerator(children[1]):MoveNext(), "no children")
end

function Tests.a_timed_destroy_leaves_the_object_until_its_time()
    local id = S._ctor(0, "timed")
    O.Destroy(0, id, 5)
    assert(O.get_name(id) == "timed", "still there right after the call")
    local asset = O._ctor(0)
    O.DestroyImmediate(0, asset, true)
    fails("was destroyed", O.get_name, asset)
end

return Tests
