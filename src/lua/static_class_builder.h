#pragma once

#include <string_view>

#include "lua/table_builder.h"

namespace orn::lua {

// A static class: the plain table modulePath.name (made on demand; an empty name means the
// module table itself) with functions and static fields/properties. The table gets a metatable
// only when a static field or property needs one.
class StaticClassBuilder : public TableMembers<StaticClassBuilder, void> {
public:
    StaticClassBuilder(lua_State* L, std::string_view modulePath, std::string_view name);

private:
    StaticClassBuilder(lua_State* L, std::string path);
};

}  // namespace orn::lua
