/*
 * Turns the collected forms of a facade into Lua functions in its LuaUtils table, and words the
 * errors for ids that name the wrong object. The constructor links the facade to its base through
 * a metatable, addForm gathers forms by name while the facade is described, and the destructor
 * registers them. The Lua state must therefore outlive the table object, and a base has to be
 * registered before the facades derived from it.
 */
#include "scriptapi/facade_builder.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/call.h"
#include "lua/function_binding.h"

namespace orn::scriptapi {

namespace {

// A facade operation with one form: calls it without the overload choice.
class SingleForm final : public lua::Binding {
public:
    explicit SingleForm(std::unique_ptr<lua::Binding> form) : form_(std::move(form)) {}
    // The form's accepts test is not asked here, so wrong arguments surface when the form reads
    // them.
    int call(lua_State* L) override { return form_->call(L); }
    std::string signature() const override { return form_->signature(); }
    std::string apiForm() const override { return form_->apiForm(); }

private:
    std::unique_ptr<lua::Binding> form_;
};

// __index of a derived facade, made over its base: every member of the base but its
// constructor, which a class does not inherit (TransformEx has none although ComponentEx has
// one). A Lua function, so that the JIT compiles the look-up into the caller's trace.
constexpr std::string_view kInheritedMembers =
    "local base = ...\n"
    "return function(_, key) if key ~= '_ctor' then return base[key] end end";

std::string withArticle(const std::string& name) {
    // Looks at the first letter alone, and just capitals count: "Object" gets "an", "Transform"
    // gets "a".
    const bool vowel = !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

// The way from what an id names to the wanted part of the same scene object.
std::string wayTo(const engine::Object& found, const std::string& wanted, bool wantedIsComponent) {
    const bool fromObject = dynamic_cast<const engine::SceneObject*>(&found) != nullptr;
    const bool fromComponent = dynamic_cast<const engine::Component*>(&found) != nullptr;
    const char* facade = fromObject ? "SceneObjectEx" : "ComponentEx";
    if (!fromObject && !fromComponent) return "";
    // Tested before the component case, so a wanted transform is pointed to get_transform rather
    // than to GetComponent.
    if (wanted == scriptClassName(typeid(engine::Transform))) return fmt::format("; use {}.get_transform", facade);
    if (wantedIsComponent) return fmt::format("; use {}.GetComponent(id, \"{}\")", facade, wanted);
    if (fromComponent && wanted == scriptClassName(typeid(engine::SceneObject)))
        return "; use ComponentEx.get_sceneObject";
    return "";
}

}  // namespace

namespace detail {

void throwWrongTarget(int32_t id, const engine::Object* found, const std::string& wanted, bool wantedIsComponent) {
    if (!found)
        throw std::runtime_error(
            fmt::format("object id {} is not registered ({} was expected)", id, withArticle(wanted)));
    // The hint brings its own "; " or is empty, so it can follow the name directly. With the names
    // SceneObject and Transform, id 7 reads "object id 7 is a SceneObject, not a Transform; use
    // SceneObjectEx.get_transform".
    throw std::runtime_error(fmt::format("object id {} is {}, not {}{}", id, withArticle(scriptClassName(*found)),
                                         withArticle(wanted), wayTo(*found, wanted, wantedIsComponent)));
}

void throwDestroyedTarget(int32_t id, const engine::Object& found) {
    throw std::runtime_error(fmt::format("object id {} was destroyed ({})", id, withArticle(scriptClassName(found))));
}

}  // namespace detail

FacadeTable::FacadeTable(lua_State* L, std::string_view name, std::string_view baseName)
    : StaticClassBuilder(L, "LuaUtils", name) {
    if (baseName.empty()) return;
    api_.kind = "facade, base LuaUtils." + std::string(baseName);
    lua_getglobal(L, "LuaUtils");
    lua_getfield(L, -1, std::string(name).c_str());
    lua_createtable(L, 0, 1);
    lua_getfield(L, -3, std::string(baseName).c_str());
    // A missing base would leave nil here and fail later, at the first inherited look-up from a
    // script.
    if (!lua_istable(L, -1)) throw std::logic_error("register the facade LuaUtils." + std::string(baseName) + " first");
    lua::loadBuffer(L, kInheritedMembers, "=facade base");
    // Puts the loaded chunk below the base table, the order pcall needs to pass the base as its
    // argument. The returned closure holds the table itself, so members the base gains later are
    // found too.
    lua_insert(L, -2);
    lua::pcall(L, 1, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    // Drops the facade and LuaUtils, leaving the stack as it was.
    lua_pop(L, 2);
}

// Registration waits until here because whether a name needs an overload choice is known once all
// its forms are in.
FacadeTable::~FacadeTable() {
    for (auto& [name, forms] : forms_) {
        std::string signatures;
        // Has to run before the forms are moved into a binding below, which leaves null pointers
        // behind.
        for (const auto& form : forms) signatures += (signatures.empty() ? "" : " | ") + form->apiForm();
        if (forms.size() == 1) {
            lua::newBinding<SingleForm>(L_, std::move(forms.front()));
            lua::pushClosure<SingleForm>(L_, qualified(name));
        } else {
            lua::newBinding<lua::OverloadBinding>(L_, qualified(name), std::move(forms));
            lua::pushClosure<lua::OverloadBinding>(L_, qualified(name));
        }
        setField(name);
        api_.members[name] = "function " + signatures;
    }
}

void FacadeTable::addForm(std::string name, std::unique_ptr<lua::Binding> form) {
    // The first form of a name creates its list, so no list is empty when the destructor takes the
    // front.
    forms_[std::move(name)].push_back(std::move(form));
}

}  // namespace orn::scriptapi
