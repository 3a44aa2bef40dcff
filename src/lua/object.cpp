/*
 * Wraps shared host objects in userdata and turns userdata back into typed pointers. pushObject()
 * picks a class metatable, then consults the identity cache stored in it, so an object already
 * boxed there yields its existing userdata. checkObject() and isObject() convert to the wanted
 * class through ClassInfo's cast().
 */
#include "lua/object.h"

#include <new>
#include <stdexcept>

#include "lua/class_meta.h"

namespace orn::lua::detail {

void pushObject(lua_State* L, std::shared_ptr<void> owner, void* object, const ClassInfo& cls,
                const std::type_info* dynamicType, void* complete) {
    const ClassInfo* boxed = &cls;
    const ClassInfo* derived = dynamicType && *dynamicType != cls.type() ? ClassInfo::find(*dynamicType) : nullptr;
    if (derived && pushClassMeta(L, *derived)) {
        boxed = derived;
        // The pointer is also the cache key, so pushes through different base pointers find the
        // same box.
        object = complete;
    } else if (!pushClassMeta(L, cls)) {
        throw std::runtime_error("class " + cls.name() + " is not registered in this Lua state");
    }
    lua_rawgeti(L, -1, kIdentityCache);  // meta cache
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    if (lua_isuserdata(L, -1)) {
        // The box takes the metatable's slot and the pop drops the cache, leaving one value. The
        // existing box keeps its own owner.
        lua_replace(L, -3);
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    new (lua_newuserdata(L, sizeof(ObjectBox))) ObjectBox{&kObjectTag, boxed, object, std::move(owner)};
    lua_pushvalue(L, -3);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, object);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);  // meta cache box
    lua_replace(L, -3);
    lua_pop(L, 1);
}

void* checkObject(lua_State* L, int idx, const ClassInfo& target) {
    if (lua_isnil(L, idx)) return nullptr;
    if (ObjectBox* box = ObjectBox::at(L, idx)) {
        if (!box->cls) throw ArgumentError(absoluteIndex(L, idx), target.name() + " expected, got a released object");
        if (void* object = box->cls->cast(box->object, target)) return object;
    }
    throwTypeError(L, idx, target.name());
}

// nil and released boxes give false here, whereas checkObject() returns null for nil and throws
// for a released box.
bool isObject(lua_State* L, int idx, const ClassInfo& target) {
    ObjectBox* box = ObjectBox::at(L, idx);
    return box && box->cls && box->cls->cast(box->object, target);
}

}  // namespace orn::lua::detail
