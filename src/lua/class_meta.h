#pragma once

// The Lua side of a registered class in one state. Instances share the class's metatable, keyed
// in the registry by the class's ClassInfo, which also holds the class's member tables (below).
// The class table has a metatable of its own for static members and the constructor call.
// Lookups go through the class and then its registered bases, looked up when used, so a base
// registered after its derived class still answers; a member found in a base is copied into the
// derived class's own table (a base member replaced after first use through a derived class
// stays cached there). Static tables (StaticClassBuilder) keep their member tables in their
// own metatable.
//
// An instance's __index is a small Lua function, which LuaJIT compiles into the caller's trace:
// own getters, then the class table (methods; misses go to the class table's metatable for bases'
// members), then bases' getters.

#include <string_view>

#include <lua.hpp>

#include "lua/class_info.h"

namespace orn::lua::detail {

// Integer keys in a class metatable (and, for the static members, a static table's metatable).
enum MetaSlot : int {
    kClassTable = 1,  // the class table: methods, static functions, constructor, nested types
    kGetters,         // instance property name -> getter function
    kSetters,         // instance property name -> setter binding, false when read-only
    kIdentityCache,   // object address -> its userdata (weak values)
    kStaticGetters,   // class table property name -> getter binding
    kStaticSetters,   // class table property name -> setter binding, false when read-only
    kOwner,           // light userdata of the ClassInfo; true for a static table
    kMembers,         // in a class table's or static table's metatable: the table of the above
};

// Pushes cls's metatable in this state; false (nothing pushed) when cls is not registered here.
bool pushClassMeta(lua_State* L, const ClassInfo& cls);

// Registers cls in this state as modulePath.className, adopting a plain table already there
// (say, one made by registering a nested type first). Idempotent; registering again under
// another path places the same class table there too. Pushes the class metatable.
// Throws std::invalid_argument when the name holds another value.
void registerClass(lua_State* L, ClassInfo& cls, std::string_view modulePath, std::string_view className);

// Pushes the table holding the static member tables of the table at tableIdx: a class's
// metatable for a class table; for a plain table its own metatable, made on first use.
// Throws std::invalid_argument for a table with a metatable of someone else's.
void pushStaticMembers(lua_State* L, int tableIdx, std::string_view name);

}  // namespace orn::lua::detail
