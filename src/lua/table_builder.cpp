/*
 * Fills a Lua table with fields, metamethods and accessors, taking the values from the top of the
 * Lua stack and popping them. Fields go into the table itself, accessors into a separate members
 * table fetched on first need. Functions and accessors are also described in api_.
 */
#include "lua/table_builder.h"

namespace orn::lua {

// Without a dot in the path, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes
// the name.
TableBuilder::TableBuilder(lua_State* L, const std::string& path, const char* kind, Ref table, Ref members)
    : L_(L),
      api_(apiTable(L, path, kind)),
      name_(path.substr(path.rfind('.') + 1)),
      table_(std::move(table)),
      members_(std::move(members)) {}

std::string TableBuilder::qualified(std::string_view member) const {
    return name_.empty() ? std::string(member) : name_ + "." + std::string(member);
}

void TableBuilder::setField(std::string_view name) {
    if (lua_isfunction(L_, -1)) {
        const Binding* binding = bindingOf(L_, -1);
        const std::string form = binding ? binding->apiForm() : "";
        api_.members[std::string(name)] = form.empty() || form == "(...)" ? "function" : "function " + form;
    }
    table_.push(L_);
    lua_pushlstring(L_, name.data(), name.size());
    lua_pushvalue(L_, -3);
    lua_rawset(L_, -3);
    lua_pop(L_, 2);
}

// The table must already have a metatable: lua_getmetatable pushes nothing without one, and the
// insert would then move the wrong values.
void TableBuilder::setMetaField(const char* event) {
    table_.push(L_);
    lua_getmetatable(L_, -1);
    lua_insert(L_, -3);
    lua_pop(L_, 1);
    lua_setfield(L_, -2, event);
    lua_pop(L_, 1);
}

void TableBuilder::setAccessor(std::string_view name, detail::MetaSlot getters) {
    const bool isStatic = getters == detail::kStaticGetters;
    // The getter is a bound function (instance properties) or a bare binding (static ones);
    // what it returns is the property's type.
    const Binding* getter = lua_isfunction(L_, -2) ? bindingOf(L_, -2) : toBinding(L_, -2);
    const std::string type = getter ? getter->results() : "";
    api_.members[std::string(name)] = std::string(isStatic ? "static property" : "property") +
                                      (type.empty() ? "" : " " + type) +
                                      (lua_isboolean(L_, -1) ? " (read-only)" : " (read-write)");
    pushMembers();  // getter setter members
    // The setter's slot follows the getter's. The setter goes first as it lies nearer the top;
    // removing it brings the getter to -4 for the second pass.
    for (int slot : {getters + 1, static_cast<int>(getters)}) {
        lua_rawgeti(L_, -1, slot);
        lua_pushlstring(L_, name.data(), name.size());
        lua_pushvalue(L_, -4);
        lua_rawset(L_, -3);
        lua_pop(L_, 1);
        lua_remove(L_, -2);
    }
    lua_pop(L_, 1);
    // A raw field of that name would hide the accessor.
    if (getters == detail::kStaticGetters) {
        // nil is no function, so setField leaves the description recorded above in place.
        lua_pushnil(L_);
        setField(name);
    }
}

void TableBuilder::pushMembers() {
    if (!members_.valid()) {
        table_.push(L_);
        detail::pushStaticMembers(L_, -1, name_);
        members_ = Ref(L_, -1);
        lua_remove(L_, -2);
        return;
    }
    members_.push(L_);
}

}  // namespace orn::lua
