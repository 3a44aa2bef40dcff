#include "scriptapi/facade_builder.h"

#include "lua/call.h"
#include "lua/function_binding.h"

namespace orn::scriptapi {

namespace {

// A facade operation with one form: calls it without the overload choice.
class SingleForm final : public lua::Binding {
public:
    explicit SingleForm(std::unique_ptr<lua::Binding> form) : form_(std::move(form)) {}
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

}  // namespace

FacadeTable::FacadeTable(lua_State* L, std::string_view name, std::string_view baseName)
    : StaticClassBuilder(L, "LuaUtils", name) {
    if (baseName.empty()) return;
    api_.kind = "facade, base LuaUtils." + std::string(baseName);
    lua_getglobal(L, "LuaUtils");
    lua_getfield(L, -1, std::string(name).c_str());
    lua_createtable(L, 0, 1);
    lua_getfield(L, -3, std::string(baseName).c_str());
    if (!lua_istable(L, -1)) throw std::logic_error("register the facade LuaUtils." + std::string(baseName) + " first");
    lua::loadBuffer(L, kInheritedMembers, "=facade base");
    lua_insert(L, -2);
    lua::pcall(L, 1, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 2);
}

FacadeTable::~FacadeTable() {
    for (auto& [name, forms] : forms_) {
        std::string signatures;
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
    forms_[std::move(name)].push_back(std::move(form));
}

}  // namespace orn::scriptapi
