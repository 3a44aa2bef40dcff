#pragma once
// The SendMessage family that scene objects and components both answer (a component sends
// through its scene object), four forms each: (methodName), (methodName, options),
// (methodName, value), (methodName, value, options); without options a receiver is required.

#include <string>

#include "core/value_argument.h"
#include "engine/scene/object_messages.h"
#include "engine/scene/scene_object.h"
#include "lua/api_record.h"
#include "lua/stack.h"
#include "script/value_stack.h"

namespace orn::scriptapi {

// LuaUtils.SendMessageOptions.RequireReceiver and .DontRequireReceiver are tags of their own
// (light userdata), so that (methodName, options) is told apart from (methodName, value)
// with a number value. Where options follow a value, the numbers 0 and 1 serve as well.
struct MessageOptionsTag {
    engine::SendMessageOptions options;
};

namespace detail {
inline constexpr char kRequireReceiverTag = 0;
inline constexpr char kDontRequireReceiverTag = 0;

inline bool isOptionsTag(lua_State* L, int idx) {
    const void* p = lua_type(L, idx) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, idx) : nullptr;
    return p == &kRequireReceiverTag || p == &kDontRequireReceiverTag;
}
inline engine::SendMessageOptions optionsOfTag(lua_State* L, int idx) {
    return lua_touserdata(L, idx) == &kRequireReceiverTag ? engine::SendMessageOptions::RequireReceiver
                                                          : engine::SendMessageOptions::DontRequireReceiver;
}
inline bool isOptionsNumber(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TNUMBER && (lua_tonumber(L, idx) == 0 || lua_tonumber(L, idx) == 1);
}
}  // namespace detail

// The table LuaUtils.SendMessageOptions.
inline void registerMessageOptions(lua_State* L) {
    lua_getglobal(L, "LuaUtils");
    lua_createtable(L, 0, 2);
    lua_pushlightuserdata(L, const_cast<char*>(&detail::kRequireReceiverTag));
    lua_setfield(L, -2, "RequireReceiver");
    lua_pushlightuserdata(L, const_cast<char*>(&detail::kDontRequireReceiverTag));
    lua_setfield(L, -2, "DontRequireReceiver");
    lua_setfield(L, -2, "SendMessageOptions");
    lua_pop(L, 1);
    auto& api = lua::apiTable(L, "LuaUtils.SendMessageOptions", "enumeration of tags");
    api.members["RequireReceiver"] = "tag";
    api.members["DontRequireReceiver"] = "tag";
}

using MessageOperation = void (*)(engine::SceneObject&, std::string_view, const engine::MessageArgument*,
                                  engine::SendMessageOptions);

// Registers the family on a facade whose target reaches its scene object through `of`.
template <class Target, class Builder, class Of>
Builder& addMessageForms(Builder& b, Of of) {
    using engine::SendMessageOptions;
    const std::pair<const char*, MessageOperation> operations[] = {
        {"SendMessage", &engine::sendMessage},
        {"SendMessageUpwards", &engine::sendMessageUpwards},
        {"BroadcastMessage", &engine::broadcastMessage},
    };
    for (const auto& operation : operations) {
        // Plain locals: lambdas cannot capture structured bindings on every compiler we build with.
        const char* name = operation.first;
        const MessageOperation send = operation.second;
        b.method(name, {"methodName", "options"},
                 [of, send](Target& t, const std::string& method, MessageOptionsTag options) {
                     send(of(t), method, nullptr, options.options);
                 })
            .method(name, {"methodName"},
                    [of, send](Target& t, const std::string& method) {
                        send(of(t), method, nullptr, SendMessageOptions::RequireReceiver);
                    })
            .method(name, {"methodName", "value"},
                    [of, send](Target& t, const std::string& method, const Value& value) {
                        const ValueArgument argument(value);
                        send(of(t), method, &argument, SendMessageOptions::RequireReceiver);
                    })
            .method(name, {"methodName", "value", "options"},
                    [of, send](Target& t, const std::string& method, const Value& value, SendMessageOptions options) {
                        const ValueArgument argument(value);
                        send(of(t), method, &argument, options);
                    });
    }
    return b;
}

}  // namespace orn::scriptapi

namespace orn::lua {

template <>
struct Stack<scriptapi::MessageOptionsTag> {
    static scriptapi::MessageOptionsTag check(lua_State* L, int idx) {
        if (!scriptapi::detail::isOptionsTag(L, idx)) throwTypeError(L, idx, name());
        return {scriptapi::detail::optionsOfTag(L, idx)};
    }
    static bool is(lua_State* L, int idx) { return scriptapi::detail::isOptionsTag(L, idx); }
    static std::string name() { return "SendMessageOptions"; }
};

template <>
struct Stack<engine::SendMessageOptions> {
    static engine::SendMessageOptions check(lua_State* L, int idx) {
        if (scriptapi::detail::isOptionsTag(L, idx)) return scriptapi::detail::optionsOfTag(L, idx);
        if (!scriptapi::detail::isOptionsNumber(L, idx)) throwTypeError(L, idx, name());
        return static_cast<engine::SendMessageOptions>(lua_tointeger(L, idx));
    }
    static bool is(lua_State* L, int idx) {
        return scriptapi::detail::isOptionsTag(L, idx) || scriptapi::detail::isOptionsNumber(L, idx);
    }
    static std::string name() { return "SendMessageOptions"; }
};

}  // namespace orn::lua
