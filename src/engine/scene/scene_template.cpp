/*
 * Turns JSON bytes into a tree of nodes and builds scene objects from that tree on request. check
 * and decode share parse, which limits size and depth and gives the reason for a refusal in why;
 * check then also tests component names and fields, which decode does not. instantiate reads the
 * stored tree without changing it, so one template can be built many times. A wrong component met
 * while building is logged and the rest is still built.
 */
#include "engine/scene/scene_template.h"

#include <map>

#include <fmt/format.h>

#include "engine/bundles/asset_bundle_format.h"
#include "engine/bundles/bounded_json.h"
#include "engine/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

// These factories add the component to the object themselves and are given no field values, so
// build uses them only for entries without fields.
std::map<std::string, SceneTemplate::ComponentFactory, std::less<>>& factories() {
    static std::map<std::string, SceneTemplate::ComponentFactory, std::less<>> table = {
        {"Behaviour", [](SceneObject& o) { o.addComponent<Behaviour>(); }}};
    return table;
}

// Only name is required; an absent key leaves the node's default. Reading stops at the first fault
// with the node partly filled, so a caller must discard it on false.
bool readNode(const nlohmann::json& json, SceneTemplate::Node& node, std::string& why) {
    if (!json.is_object()) {
        why = "a template node is not an object";
        return false;
    }
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string()) {
        why = "a template node has no name";
        return false;
    }
    node.name = name->get<std::string>();
    if (auto active = json.find("active"); active != json.end()) {
        if (!active->is_boolean()) return why = "'active' is not a boolean", false;
        node.active = active->get<bool>();
    }
    if (auto position = json.find("position"); position != json.end()) {
        if (!position->is_array() || position->size() != 3) return why = "'position' is not three numbers", false;
        for (int i = 0; i < 3; ++i) {
            if (!(*position)[i].is_number()) return why = "'position' is not three numbers", false;
            node.position[i] = (*position)[i].get<float>();
        }
    }
    // Both forms end up alike: "Behaviour" and {"type": "Behaviour"} each give the type Behaviour
    // with an empty fields object.
    for (const auto& component : json.value("components", nlohmann::json::array())) {
        if (component.is_string()) {
            node.components.push_back({component.get<std::string>(), nlohmann::json::object()});
            continue;
        }
        const auto type = component.is_object() ? component.find("type") : component.end();
        if (!component.is_object() || type == component.end() || !type->is_string())
            return why = "a component is not a type name or {\"type\", \"fields\"}", false;
        node.components.push_back({type->get<std::string>(), component.value("fields", nlohmann::json::object())});
        if (!node.components.back().fields.is_object())
            return why = "the fields of '" + node.components.back().type + "' are not an object", false;
    }
    for (const auto& child : json.value("children", nlohmann::json::array())) {
        // The child is filled in place. The reference stays valid because the recursive call adds
        // only to the child's own list, not to this one.
        node.children.emplace_back();
        if (!readNode(child, node.children.back(), why)) return false;
    }
    return true;
}

std::shared_ptr<SceneObject> build(const SceneTemplate::Node& node, Transform* parent) {
    auto object = SceneObject::create(node.name);
    // The copy stays inactive until it is whole, so its behaviours are enabled (onEnable)
    // with every object and component of the template in place.
    if (!parent) object->setActive(false);
    // The parent is set before components are added: create answers an active root, and only below
    // the inactive copy does the child count as inactive in the hierarchy.
    if (parent) object->transform().setParent(parent);
    // Comes after setParent, so the template's value stands whatever reparenting does to the local
    // position.
    object->transform().setLocalPosition(node.position);
    for (const auto& [type, fields] : node.components) {
        auto factory = factories().find(type);
        // An entry with fields skips the factory even if one is registered: {"type": "Behaviour",
        // "fields": {"x": 1}} goes to ComponentTypes::make.
        if (factory != factories().end() && fields.empty()) {
            factory->second(*object);
        } else if (auto component = ComponentTypes::make(type)) {
            // Fields are applied before the component is attached, so its hooks already see them.
            // After a bad field the component is still added, with whatever was set before the
            // failure.
            if (std::string why; !SceneFields::apply(type, fields, component.get(), why))
                Log::error(fmt::format("SceneTemplate: {} on '{}'", why, node.name));
            object->addComponent(component);
        } else {
            Log::error(fmt::format("SceneTemplate: no component type '{}' for '{}'", type, node.name));
        }
    }
    for (const auto& child : node.children) build(child, &object->transform());
    // A child was created active, so its flag needs clearing only when the template says inactive.
    // The root gets its flag last, after the recursion, and turning it on refreshes the finished
    // tree.
    if (!parent || !node.active) object->setActive(parent ? false : node.active);
    return object;
}

// Why the node or a descendant names a component type nobody added or gives it a field it
// does not declare; empty when neither.
std::string wrongComponent(const SceneTemplate::Node& node) {
    for (const auto& [type, fields] : node.components) {
        if (!factories().contains(type) && !ComponentTypes::contains(type))
            return "no component type is named '" + type + "'";
        // The null target runs the same checks as build without needing a component instance.
        if (std::string why; !SceneFields::apply(type, fields, nullptr, why)) return why + " (on '" + node.name + "')";
    }
    for (const auto& child : node.children)
        if (auto why = wrongComponent(child); !why.empty()) return why;
    return {};
}

bool parse(const std::vector<uint8_t>& bytes, SceneTemplate::Node& root, std::string& why) {
    auto json = parseBoundedJson(bytes, AssetBundleFormat::maxMetadataSize, AssetBundleFormat::maxJsonDepth, why);
    if (!json) return false;
    try {
        // A JSON exception thrown while reading becomes false with its text in why, like the other
        // refusals.
        return readNode(*json, root, why);
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        return false;
    }
}

}  // namespace

bool SceneTemplate::check(const std::vector<uint8_t>& bytes, std::string& why) {
    Node root;
    if (!parse(bytes, root, why)) return false;
    // Overwrites why in both cases; an empty text is what marks success.
    why = wrongComponent(root);
    return why.empty();
}

std::shared_ptr<SceneTemplate> SceneTemplate::decode(std::string name, const std::vector<uint8_t>& bytes,
                                                     std::string& why) {
    std::shared_ptr<SceneTemplate> result(new SceneTemplate(std::move(name)));
    if (!parse(bytes, result->root_, why)) return nullptr;
    // Adopted only once parsing has succeeded; a refused template is just released on return.
    adopt(result);
    return result;
}

// A later registration replaces an earlier one of the same name, the built-in Behaviour entry
// included.
void SceneTemplate::registerComponent(std::string typeName, ComponentFactory factory) {
    factories().insert_or_assign(std::move(typeName), std::move(factory));
}

std::shared_ptr<SceneObject> SceneTemplate::instantiate() const { return build(root_, nullptr); }

}  // namespace orn::engine
