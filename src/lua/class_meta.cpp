#include "lua/class_meta.h"

#include <stdexcept>
#include <string>

#include "lua/binding.h"
#include "lua/call.h"
#include "lua/module_path.h"
#include "lua/object.h"

namespace orn::lua::detail {

namespace {

// Registry key of the compiled instanceIndex chunk below.
const char kInstanceIndexKey = 0;

// Called with the class table, the getters table and the findGetter function; returns __index.
const char kInstanceIndex[] = R"(
local classTable, getters, findGetter = ...
return function(self, key)
    local get = getters[key]
    if get == nil then
        local value = classTable[key]
        if value ~= nil then return value end
        get = findGetter(key)
        if get == nil then return nil end
    end
    return get(self)
end)";

std::string keyText(lua_State* L, int key) {
    return lua_type(L, key) == LUA_TSTRING ? lua_tostring(L, key) : "(" + typeNameAt(L, key) + ")";
}

// Pushes the value for the key at `key` in member table `slot` of the members table at `members`,
// then of the bases' metatables; false (nothing pushed) when none has it. A base's accessor, or a
// base's function in the class table, is cached in the class's own table.
bool findMember(lua_State* L, const ClassInfo* cls, int members, int key, MetaSlot slot) {
    lua_rawgeti(L, members, slot);
    lua_pushvalue(L, key);
    lua_rawget(L, -2);  // own value
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);  // own
    if (cls) {
        for (const ClassInfo::Base& base : cls->bases()) {
            if (!pushClassMeta(L, *base.info)) continue;               // own baseMeta
            if (findMember(L, base.info, lua_gettop(L), key, slot)) {  // own baseMeta value
                if (slot != kClassTable || lua_isfunction(L, -1)) {
                    lua_pushvalue(L, key);
                    lua_pushvalue(L, -2);
                    lua_rawset(L, -5);
                }
                lua_replace(L, -3);
                lua_pop(L, 1);
                return true;
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return false;
}

// findGetter(key) for the instance __index: a base's getter, or nothing. Upvalue 3: the class metatable.
class FindGetter final : public Binding {
public:
    explicit FindGetter(const ClassInfo* cls) : cls_(cls) {}
    int call(lua_State* L) override { return findMember(L, cls_, lua_upvalueindex(3), 1, kGetters) ? 1 : 0; }

private:
    const ClassInfo* cls_;
};

// __newindex(object, key, value). Upvalue 3: the class metatable.
class InstanceNewIndex final : public Binding {
public:
    InstanceNewIndex(const ClassInfo* cls, std::string_view name) : cls_(cls), name_(name) {}

    int call(lua_State* L) override {
        lua_settop(L, 3);
        if (!findMember(L, cls_, lua_upvalueindex(3), 2, kSetters)) {
            throw std::invalid_argument(name_ + " has no property '" + keyText(L, 2) + "'");
        }
        callSetter(L, name_ + "." + keyText(L, 2), true);
        return 0;
    }

    // With [target, key, value, setter or false] on the stack, calls the setter with the object
    // and the value, or (for a static setter) the value alone.
    static void callSetter(lua_State* L, const std::string& property, bool withTarget) {
        if (!lua_toboolean(L, -1)) throw std::invalid_argument("property '" + property + "' is read-only");
        Binding* setter = toBinding(L, -1);
        lua_settop(L, 3);
        lua_remove(L, 2);
        if (!withTarget) lua_remove(L, 1);
        try {
            setter->call(L);
        } catch (const ArgumentError& e) {
            throw std::invalid_argument("bad value for '" + property + "' (" + e.what() + ")");
        }
    }

private:
    const ClassInfo* cls_;
    std::string name_;
};

// __index(table, key) of a class table or static table. Upvalue 3: its members table.
class TableIndex final : public Binding {
public:
    explicit TableIndex(const ClassInfo* cls) : cls_(cls) {}

    int call(lua_State* L) override {
        const int members = lua_upvalueindex(3);
        if (findMember(L, cls_, members, 2, kStaticGetters)) return toBinding(L, -1)->call(L);
        if (cls_ && findMember(L, cls_, members, 2, kClassTable)) return 1;  // a base's member
        return 0;
    }

private:
    const ClassInfo* cls_;
};

// __newindex(table, key, value): static setters; other keys are stored (scripts may extend a
// class). Upvalue 3: the members table.
class TableNewIndex final : public Binding {
public:
    TableNewIndex(const ClassInfo* cls, std::string_view name) : cls_(cls), name_(name) {}

    int call(lua_State* L) override {
        lua_settop(L, 3);
        if (findMember(L, cls_, lua_upvalueindex(3), 2, kStaticSetters)) {
            InstanceNewIndex::callSetter(L, name_ + "." + keyText(L, 2), false);
        } else {
            lua_rawset(L, 1);
        }
        return 0;
    }

private:
    const ClassInfo* cls_;
    std::string name_;
};

int collectObject(lua_State* L) {
    if (ObjectBox* box = ObjectBox::at(L, 1)) {
        box->cls = nullptr;
        box->object = nullptr;
        box->owner.reset();
    }
    return 0;
}

// Upvalue 1 is the class name.
int describe(lua_State* L) {
    if (ObjectBox* box = ObjectBox::at(L, 1)) {
        lua_pushfstring(L, "%s: %p", lua_tostring(L, lua_upvalueindex(1)), box->object);
    } else {
        lua_pushvalue(L, lua_upvalueindex(1));
    }
    return 1;
}

void pushClassKey(lua_State* L, const ClassInfo& cls) { lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls)); }

// Sets event of the table at idx to a closure over the binding on top and the value at upvalue.
template <class B>
void setMetamethod(lua_State* L, int idx, const char* event, std::string_view name, int upvalue) {
    lua_pushvalue(L, upvalue);
    pushClosure<B>(L, std::string(name) + "." + event, 1);
    lua_setfield(L, idx, event);
}

void setNames(lua_State* L, int meta, std::string_view name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_setfield(L, meta, "__metatable");
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, describe, 1);
    lua_setfield(L, meta, "__tostring");
}

void newTables(lua_State* L, int meta, std::initializer_list<MetaSlot> slots) {
    for (MetaSlot slot : slots) {
        lua_newtable(L);
        lua_rawseti(L, meta, slot);
    }
}

// Gives the table at tableIdx a metatable for its static members, whose member tables are in
// the table at `members` (for a static table that is the new metatable itself: members == 0).
void makeTableMeta(lua_State* L, const ClassInfo* cls, int tableIdx, int members, std::string_view name) {
    lua_newtable(L);
    const int meta = lua_gettop(L);
    if (!members) {
        members = meta;
        newTables(L, meta, {kStaticGetters, kStaticSetters});
        lua_pushboolean(L, true);
        lua_rawseti(L, meta, kOwner);
    }
    lua_pushvalue(L, members);
    lua_rawseti(L, meta, kMembers);
    newBinding<TableIndex>(L, cls);
    setMetamethod<TableIndex>(L, meta, "__index", name, members);
    newBinding<TableNewIndex>(L, cls, name);
    setMetamethod<TableNewIndex>(L, meta, "__newindex", name, members);
    setNames(L, meta, name);
    lua_setmetatable(L, tableIdx);
}

void pushInstanceIndexFactory(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kInstanceIndexKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1)) return;
    lua_pop(L, 1);
    loadBuffer(L, kInstanceIndex, "=__index");
    lua_pushlightuserdata(L, const_cast<char*>(&kInstanceIndexKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Makes cls's metatable for the class table at tableIdx and pushes it.
void makeClassMeta(lua_State* L, const ClassInfo& cls, int tableIdx, std::string_view name) {
    lua_newtable(L);
    const int meta = lua_gettop(L);
    lua_pushvalue(L, tableIdx);
    lua_rawseti(L, meta, kClassTable);
    newTables(L, meta, {kGetters, kSetters, kIdentityCache, kStaticGetters, kStaticSetters});
    lua_rawgeti(L, meta, kIdentityCache);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    pushClassKey(L, cls);
    lua_rawseti(L, meta, kOwner);

    pushInstanceIndexFactory(L);
    lua_pushvalue(L, tableIdx);
    lua_rawgeti(L, meta, kGetters);
    newBinding<FindGetter>(L, &cls);
    lua_pushvalue(L, meta);
    pushClosure<FindGetter>(L, std::string(name) + ".__index", 1);
    pcall(L, 3, 1);
    lua_setfield(L, meta, "__index");
    newBinding<InstanceNewIndex>(L, &cls, name);
    setMetamethod<InstanceNewIndex>(L, meta, "__newindex", name, meta);
    lua_pushcfunction(L, collectObject);
    lua_setfield(L, meta, "__gc");
    lua_pushlstring(L, name.data(), name.size());
    lua_setfield(L, meta, "__name");
    setNames(L, meta, name);

    makeTableMeta(L, &cls, tableIdx, meta, name);
    pushClassKey(L, cls);
    lua_pushvalue(L, meta);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

bool pushClassMeta(lua_State* L, const ClassInfo& cls) {
    pushClassKey(L, cls);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

void registerClass(lua_State* L, ClassInfo& cls, std::string_view modulePath, std::string_view className) {
    const std::string where = (modulePath.empty() ? "" : std::string(modulePath) + ".") + std::string(className);
    pushModule(L, modulePath);
    const int module = lua_gettop(L);
    lua_pushlstring(L, className.data(), className.size());
    lua_rawget(L, module);  // module existing
    const int existing = lua_gettop(L);
    const bool known = pushClassMeta(L, cls);
    if (known) {
        lua_rawgeti(L, -1, kClassTable);
        lua_replace(L, existing);  // module classTable meta
    }
    if (!known && lua_isnil(L, existing)) {
        lua_newtable(L);
        lua_replace(L, existing);
    } else if (!lua_istable(L, existing) || (!known && lua_getmetatable(L, existing))) {
        lua_settop(L, module - 1);
        throw std::invalid_argument("cannot register class " + std::string(className) + " as '" + where +
                                    "': the name is taken");
    }
    if (!known) {
        cls.publish(std::string(className));
        makeClassMeta(L, cls, existing, className);
    }
    // module classTable meta: (re)place the class table under its name.
    lua_pushlstring(L, className.data(), className.size());
    lua_rawget(L, module);
    const bool free = lua_isnil(L, -1) || lua_rawequal(L, -1, existing);
    lua_pop(L, 1);
    if (!free) {
        lua_settop(L, module - 1);
        throw std::invalid_argument("cannot register class " + cls.name() + " as '" + where + "': the name is taken");
    }
    lua_pushlstring(L, className.data(), className.size());
    lua_pushvalue(L, existing);
    lua_rawset(L, module);
    lua_replace(L, module);
    lua_settop(L, module);
}

void pushStaticMembers(lua_State* L, int tableIdx, std::string_view name) {
    tableIdx = absoluteIndex(L, tableIdx);
    if (!lua_getmetatable(L, tableIdx)) {
        makeTableMeta(L, nullptr, tableIdx, 0, name);
        lua_getmetatable(L, tableIdx);
    }
    lua_rawgeti(L, -1, kMembers);
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        throw std::invalid_argument("'" + std::string(name) + "' already has a metatable of its own");
    }
}

}  // namespace orn::lua::detail
