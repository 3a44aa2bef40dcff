-- The engine toolbox as the scripts use it: clones, components, preferences, the navigation
-- mesh, mesh combining, animation clips, figures and the full garbage collection.
local checks = require("checks")
local near = checks.near
local T = OrnFramework.OrnEngineTools
local E = Engine
local S = {}

local function at(v, x, y, z) return near(v.x, x) and near(v.y, y) and near(v.z, z) end

function S.named_clones_carry_exactly_the_name()
    local source = T.createSceneObject("CloneSource", false)
    local hero = T.instantiate(source, "Hero")
    assert(hero.name == "Hero", hero.name)
    assert(source.name == "CloneSource")
    assert(T.instantiate(source).name == "CloneSource(Clone)")
    local placed = T.instantiate(source, "Placed", { x = 1, y = 2, z = 3 }, { x = 0, y = 0, z = 0, w = 1 })
    assert(placed.name == "Placed" and at(placed.transform.position, 1, 2, 3))
    assert(T.instantiate(nil) == nil and T.instantiate(nil, "Hero") == nil)
end

function S.components_by_type_name_and_searches()
    local root = T.createSceneObject("SearchRoot", false)
    local child = T.createSceneObject(false)
    assert(child.name == "New Game Object")
    T.setTransformParent(child.transform, root.transform)
    child.name = "Child"
    local renderer = T.addComponent(child, "MeshRenderer")
    assert(renderer.typeName == "MeshRenderer" and renderer.enabled)
    assert(T.getComponent(root, "Child", "Renderer") == renderer)
    assert(T.getObject(root.transform, "Child") == child)
    assert(T.getTransform(root, "Nope") == nil)
    child:SetActive(false)
    assert(#T.getRenderers(root) == 1, "inactive renderers count")
    assert(#T.getComponentsInChild(root, "Renderer", false) == 0)
    assert(T.findSceneObject("SearchRoot") == root)
    local first = T.addComponent(root, "MeshFilter")
    local second = T.addOnlyComponent(root, "MeshFilter")
    assert(second ~= first and not E.Object.exists(first), "outside a frame the old one goes at once")
    T.deleteChildObjects(root)
    assert(not E.Object.exists(child))
    assert(not pcall(T.addComponent, root), "a missing type name is an error")
end

function S.preferences_escape_strings_and_read_missing_keys_as_empty()
    assert(T.getDataStr("never written") == "")
    assert(T.getDataInt("never written") == 0 and not T.hasData("never written"))
    local text = "two words 中文 ü 100% a+b"
    T.setDataStr("lua text", text)
    assert(T.getDataStr("lua text") == text)
    T.setDataFloat("lua float", 0.5)
    assert(T.getDataFloat("lua float") == 0.5)
end

function S.random_numbers()
    assert(T.random(3, 3) == 3, "random(min, min) is min")
    assert(T.random(1.5, 1.5) == 1.5)
    for _ = 1, 200 do
        local n = T.random(0, 3)
        assert(n >= 0 and n < 3 and n == math.floor(n), n)
        local f = T.random(0.5, 1.5)
        assert(f >= 0.5 and f <= 1.5)
    end
    assert(T.randomInt(4, 5) == 4 and T.randomFloat(2, 2) == 2)
end

function S.nav_mesh_sampling_inside_and_outside_the_range()
    E.NavMesh.Clear()
    assert(E.NavMesh.AddTriangles({ { x = 0, y = 0, z = 0 }, { x = 10, y = 0, z = 0 }, { x = 0, y = 0, z = 10 } },
        { 0, 1, 2 }, 0))
    local p = T.sampleNavMeshPosition({ x = 2, y = 1, z = 2 }, 1.5, E.NavMesh.AllAreas)
    assert(at(p, 2, 0, 2), "inside the range")
    p = T.sampleNavMeshPosition({ x = 2, y = 3, z = 2 }, 1.5, -1)
    assert(at(p, 2, 3, 2), "outside: the position itself")
    local found, point, distance = E.NavMesh.SamplePosition({ x = 2, y = 1, z = 2 }, 5, -1)
    assert(found and at(point, 2, 0, 2) and near(distance, 1))
    local collider = T.navMeshToMeshCollider()
    assert(collider.sceneObject.name == "navMesh" and #collider.sharedMesh.vertices == 3)
    assert(not pcall(E.NavMesh.AddTriangles, { { x = 0, y = 0 } }, { 0, 0, 0 }, 0), "a vector needs x, y and z")
    E.NavMesh.Clear()
end

function S.mesh_combining()
    T.beginCombineMesh()
    assert(#T.endCombineMesh() == 0, "begin then end is empty")
    local mesh = E.Mesh("tri")
    mesh.vertices = { { x = 0, y = 0, z = 0 }, { x = 1, y = 0, z = 0 }, { x = 0, y = 1, z = 0 } }
    assert(mesh:SetTriangles({ 0, 1, 2 }))
    local place = T.createSceneObject("CombinePlace", false)
    place.transform.position = { x = 10, y = 0, z = 0 }
    T.beginCombineMesh()
    T.addCombineMesh(mesh, place.transform)
    T.addCombineMesh(mesh, place.transform)
    local entries = T.endCombineMesh()
    assert(#entries == 2 and entries[1].mesh == mesh)
    local combined = E.Mesh()
    combined:CombineMeshes(entries)
    assert(#combined.vertices == 6 and at(combined.vertices[4], 10, 0, 0))
    assert(#combined.triangles == 6 and combined.triangles[4] == 3)
end

function S.animation_clips_and_speeds()
    local holder = T.createSceneObject("Animated", false)
    local animation = T.addComponent(holder, "Animation")
    local run = E.AnimationClip("run", 2)
    animation:AddClip(run, "run")
    T.scaleAnimation(animation, 3)
    assert(animation:GetState("run").speed == 3)
    assert(T.getAnimationClip(animation, "run") == run)
    local animator = T.addComponent(holder, "Animator")
    local swing = E.AnimationClip("swing")
    local overrides = E.AnimatorOverrideController(E.RuntimeAnimatorController("base", { run }))
    assert(overrides:Set("run", swing))
    animator.runtimeAnimatorController = overrides
    assert(T.getAnimationClip(animator, "run") == swing)
end

function S.figures_and_the_full_collection()
    assert(T.KBSIZE == 1048576)
    assert(T.getTotalReservedMemory() > 0 and T.getTotalAllocatedMemory() > 0)
    assert(T.getTotalUnusedReservedMemory() >= 0)
    assert(T.getSystemTimeString():match("^%d+$"))
    T.setFogEnabled(true)
    assert(E.RenderSettings.fog)
    assert(T.isVector3Zero({ x = 0, y = 1e-7, z = 0 }) and not T.isVector3Zero({ x = 0, y = 1, z = 0 }))
    local collected = false
    do
        local proxy = newproxy(true)
        getmetatable(proxy).__gc = function() collected = true end
    end
    T.gc()
    assert(collected, "the full collection runs Lua's collector")
end

return S
