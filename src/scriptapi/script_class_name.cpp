/*
 * Names a class for script errors, trying the Lua registration first, then the component type
 * name, then the bare C++ name.
 */
#include "scriptapi/script_class_name.h"

#include "engine/scene/component.h"
#include "lua/class_info.h"
#include "lua/stack.h"

namespace orn::scriptapi {

namespace {

const lua::ClassInfo* registered(const std::type_info& type) { return lua::ClassInfo::find(type); }

}  // namespace

std::string scriptClassName(const std::type_info& type) {
    if (const auto* cls = registered(type)) return cls->name();
    std::string name = lua::demangledName(type.name());
    // Keeps what follows the last "::", so orn::ui::UIAtlas becomes UIAtlas; a name without "::"
    // stays whole.
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::string scriptClassName(const engine::Object& object) {
    // typeid on a reference to a polymorphic object gives its dynamic class, not Object.
    const std::type_info& type = typeid(object);
    if (registered(type)) return scriptClassName(type);
    if (const auto* component = dynamic_cast<const engine::Component*>(&object))
        return std::string(component->typeName());
    return scriptClassName(type);
}

}  // namespace orn::scriptapi
