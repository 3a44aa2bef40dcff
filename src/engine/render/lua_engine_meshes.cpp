// Lua glue of the engine's geometry and world settings: meshes, their components, renderers,
// materials and property blocks, sorting layers, the navigation mesh and the render settings;
// no logic here.

#include "engine/lua_engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/combine_instance.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_property_id.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "lua/class_builder.h"
#include "lua/quad_stack.h"
#include "lua/static_class_builder.h"
#include "lua/vector_stack.h"

namespace orn::engine::glue {

namespace {

using MeshPtr = std::shared_ptr<Mesh>;

// Binds meshes and the components that hold one. List arguments for vertices and triangles arrive
// by value and are moved on, which saves a second copy of a large mesh.
void registerMeshClasses(lua_State* L) {
    // The triangles property has a getter alone; a script changes triangles through SetTriangles,
    // which works on one sub-mesh, number 0 when none is given. CombineMeshes merges unless told
    // false. A mesh made without a name gets an empty one.
    lua::ClassBuilder<Mesh>(L, "Engine", "Mesh")
        .base<Object>()
        .factory([](std::optional<std::string> name) { return Mesh::create(name.value_or("")); })
        .property("vertices", &Mesh::vertices, [](Mesh& m, std::vector<glm::vec3> v) { m.setVertices(std::move(v)); })
        .property("triangles", [](const Mesh& m) { return m.triangles(); })
        .property("subMeshCount", &Mesh::subMeshCount, &Mesh::setSubMeshCount)
        .method("GetTriangles", [](const Mesh& m, int sub) { return m.triangles(sub); })
        .method("SetTriangles", [](Mesh& m, std::vector<int32_t> t,
                                   std::optional<int> sub) { return m.setTriangles(std::move(t), sub.value_or(0)); })
        .method("CombineMeshes", [](Mesh& m, const std::vector<std::shared_ptr<CombineInstance>>& entries,
                                    std::optional<bool> merge) { m.combineMeshes(entries, merge.value_or(true)); });
    // Scripts fill one of these for each entry and pass a list of them to CombineMeshes, which
    // receives shared pointers to the same objects.
    lua::ClassBuilder<CombineInstance>(L, "Engine", "CombineInstance")
        .base<HostObject>()
        .constructor<>()
        .field("mesh", &CombineInstance::mesh)
        .field("subMeshIndex", &CombineInstance::subMeshIndex);
    lua::ClassBuilder<MeshFilter>(L, "Engine", "MeshFilter")
        .base<Component>()
        .property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::setSharedMesh);
    lua::ClassBuilder<MeshCollider>(L, "Engine", "MeshCollider")
        .base<Component>()
        .property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh)
        .property("enabled", &MeshCollider::enabled, &MeshCollider::setEnabled);
}

// Binds shaders, materials, renderers, property blocks, sorting layers and render settings.
// Renderer is registered ahead of MeshRenderer and SkinnedMeshRenderer, which name it as their
// base.
void registerRendering(lua_State* L) {
    // New makes a shader, while Find looks one up by name. GetTag leaves the fallbacks out unless
    // the script passes true, and its result may be absent, so a script has to allow for a tag
    // that is not there.
    lua::ClassBuilder<Shader>(L, "Engine", "Shader")
        .base<Object>()
        .staticMethod("New",
                      [](std::string name, std::optional<std::vector<std::string>> passes) {
                          // Calling value_or on the moved optional moves the list out instead of
                          // copying it; with no list given, the shader gets an empty one.
                          return Shader::create(std::move(name),
                                                std::move(passes).value_or(std::vector<std::string>{}));
                      })
        .staticMethod("Find", [](const std::string& name) { return Shader::find(name); })
        .staticMethod("PropertyToID", [](const std::string& name) { return shaderPropertyToId(name); })
        .property("passes", &Shader::passes)
        .property("fallback", &Shader::fallback, &Shader::setFallback)
        .method("SetTag", &Shader::setTag)
        .method("GetTag", [](const Shader& s, const std::string& tag, std::optional<bool> searchFallbacks) {
            return s.tag(tag, searchFallbacks.value_or(false));
        });
    // A new material takes its shader's name as its own, or an empty name when the shader is nil.
    // The two mainTexture properties are fixed to _MainTex, so mainTextureOffset and
    // GetTextureOffset("_MainTex") read the same value; the methods take any texture name.
    lua::ClassBuilder<Material>(L, "Engine", "Material")
        .base<Object>()
        .factory([](std::shared_ptr<Shader> shader) { return Material::create(shader ? shader->name() : "", shader); })
        .property("shader", &Material::shader, &Material::setShader)
        // Texture offsets and scales, for scrolling and tiling a texture over its mesh.
        .property(
            "mainTextureOffset", [](const Material& m) { return m.textureOffset("_MainTex"); },
            [](Material& m, glm::vec2 v) { m.setTextureOffset("_MainTex", v); })
        .property(
            "mainTextureScale", [](const Material& m) { return m.textureScale("_MainTex"); },
            [](Material& m, glm::vec2 v) { m.setTextureScale("_MainTex", v); })
        .method("GetTextureOffset", &Material::textureOffset)
        .method("SetTextureOffset", &Material::setTextureOffset)
        .method("GetTextureScale", &Material::textureScale)
        .method("SetTextureScale", &Material::setTextureScale);
    // The material property can only be read, so a script replaces materials through
    // sharedMaterial or, for the whole list at once, sharedMaterials.
    lua::ClassBuilder<Renderer>(L, "Engine", "Renderer")
        .base<Component>()
        .property("enabled", &Renderer::enabled, &Renderer::setEnabled)
        .property("material", [](Renderer& r) { return r.material(); })
        .property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial)
        .property("sharedMaterials", &Renderer::sharedMaterials,
                  [](Renderer& r, std::vector<std::shared_ptr<Material>> m) { r.setSharedMaterials(std::move(m)); });
    lua::ClassBuilder<MeshRenderer>(L, "Engine", "MeshRenderer").base<Renderer>();
    lua::ClassBuilder<SkinnedMeshRenderer>(L, "Engine", "SkinnedMeshRenderer")
        .base<Renderer>()
        .field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones);
    using Block = MaterialPropertyBlock;
    using lua::Color;
    // SetColor and GetColor go through setVector and getVector, so a colour and a vector of the
    // same name share one value: SetVector("_Tint", v) replaces what SetColor("_Tint", c) stored.
    // Material differs here, as it keeps colours and vectors in separate maps.
    lua::ClassBuilder<Block>(L, "Engine", "MaterialPropertyBlock")
        .base<HostObject>()
        .constructor<>()
        .method("SetFloat", &Block::setFloat)
        .method("SetInt", &Block::setInt)
        .method("SetColor", [](Block& b, const std::string& name, const Color& c) { b.setVector(name, c.v); })
        .method("SetVector", &Block::setVector)
        .method("SetMatrix", &Block::setMatrix)
        .method("SetTexture", &Block::setTexture)
        .method("GetFloat", &Block::getFloat)
        .method("GetInt", &Block::getInt)
        .method("GetColor", [](const Block& b, const std::string& name) { return Color{b.getVector(name)}; })
        .method("GetVector", &Block::getVector)
        .method("GetMatrix", &Block::getMatrix)
        .method("GetTexture", &Block::getTexture)
        .method("HasProperty", &Block::hasProperty)
        .method("Clear", &Block::clear)
        .property("isEmpty", &Block::isEmpty);
    lua::ClassBuilder<ReflectionProbeBlendInfo>(L, "Engine", "ReflectionProbeBlendInfo")
        .base<HostObject>()
        .constructor<>()
        .field("probe", &ReflectionProbeBlendInfo::probe)
        .field("weight", &ReflectionProbeBlendInfo::weight);
    // There is no instance to make: scripts call these on the class itself, and turn a layer's
    // name into its id and back with NameToID and IDToName.
    lua::StaticClassBuilder(L, "Engine", "SortingLayer")
        .staticMethod("Add", [](const std::string& name) { return SortingLayer::add(name); })
        .staticMethod("NameToID", [](const std::string& name) { return SortingLayer::idOf(name); })
        .staticMethod("IDToName", &SortingLayer::nameOf)
        // The names in drawing order.
        .staticProperty("layers", [] {
            // The names are copied into a new list, so a script that changes the list it gets does
            // not change the layers.
            std::vector<std::string> names;
            for (const auto& e : SortingLayer::layers()) names.push_back(e.name);
            return names;
        });
    lua::StaticClassBuilder(L, "Engine", "RenderSettings")
        .staticProperty("fog", &RenderSettings::fog, &RenderSettings::setFog);
}

// Binds the navigation mesh as static functions. No call takes a mesh handle, so scripts that add
// triangles, clear or sample all work on the same mesh. AllAreas is there to pass as the mask of
// SamplePosition.
void registerNavMesh(lua_State* L) {
    lua::StaticClassBuilder(L, "Engine", "NavMesh")
        .staticField("AllAreas", &NavMesh::AllAreas)
        .staticMethod("AddTriangles", &NavMesh::addTriangles)
        .staticMethod("Clear", &NavMesh::clear)
        // (found, position, distance): position is the source when nothing was found.
        .staticMethod("SamplePosition",
                      [](const glm::vec3& source, float maxDistance, int32_t mask) {
                          auto hit = NavMesh::samplePosition(source, maxDistance, mask);
                          // A miss from (1, 2, 3) returns false, (1, 2, 3), 0. A hit right at the
                          // source also has distance 0, so scripts must test the first value, not
                          // the distance.
                          return std::tuple(hit.has_value(), hit ? hit->position : source, hit ? hit->distance : 0.0f);
                      })
        // (vertices, indices, areas)
        .staticMethod("CalculateTriangulation", [] {
            auto t = NavMesh::calculateTriangulation();
            // The three lists are moved out of the local result, as copying a whole triangulation
            // would be wasted work.
            return std::tuple(std::move(t.vertices), std::move(t.indices), std::move(t.areas));
        });
}

}  // namespace

// The entry point for the three groups above, which are local to this source file; a new group has
// to be called from here to reach scripts.
void registerMeshes(lua_State* L) {
    registerMeshClasses(L);
    registerRendering(L);
    registerNavMesh(L);
}

}  // namespace orn::engine::glue
