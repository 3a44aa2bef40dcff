/*
 * Joins module path and name, takes the table found there as a reference and hands it to the base
 * with an empty members reference, to be filled on demand.
 */
#include "lua/static_class_builder.h"

#include <string>

#include "lua/module_path.h"

namespace orn::lua {

namespace {

Ref moduleTable(lua_State* L, const std::string& path) {
    pushModule(L, path);
    return Ref::pop(L);
}

}  // namespace

StaticClassBuilder::StaticClassBuilder(lua_State* L, std::string_view modulePath, std::string_view name)
    : StaticClassBuilder(L, joinPath(modulePath, name)) {}

StaticClassBuilder::StaticClassBuilder(lua_State* L, std::string path)
    : TableMembers(L, path, "static class", moduleTable(L, path), Ref()) {}

}  // namespace orn::lua
