/*
 * Feeds script bytes from a host callback to Lua's compiler. setFileLoader installs a require
 * searcher and a loadfile that share one loader and both go through loadScript, plus a dofile
 * written in Lua that calls this loadfile. The searcher notes each module it finds in a registry
 * table; loadedScriptModules lists that table, and forgetLoadedScripts uses it to clear
 * package.loaded. The package library must be open before setFileLoader runs, because the searcher
 * goes into package.loaders.
 */
#include "lua/file_loader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "lua/binding.h"
#include "lua/call.h"
#include "lua/stack.h"

namespace orn::lua {

namespace {

using SharedLoader = std::shared_ptr<const FileLoader>;

enum class Loaded { script, missing, invalid };

// Registry key of the set of modules require loaded through the loader.
const char kScriptModules[] = "orn.scriptModules";

// Pushes the compiled script, nothing when the loader lacks it, or the compiler's message.
Loaded loadScript(lua_State* L, const FileLoader& loader, const std::string& name) {
    std::optional<std::vector<std::uint8_t>> bytes = loader(name);
    if (!bytes) return Loaded::missing;
    // The loader reads name + ".lua" when name has no ending.
    const std::string chunkName = "@" + (name.ends_with(".lua") ? name : name + ".lua");
    // One value is pushed either way: the compiled function on success, the error message
    // otherwise.
    const int status =
        luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunkName.c_str());
    return status == 0 ? Loaded::script : Loaded::invalid;
}

// A package.loaders entry: require(module) gets the compiled module or why there is none.
class Searcher final : public Binding {
public:
    Searcher(SharedLoader loader, std::string initialPath)
        : loader_(std::move(loader)), initialPath_(std::move(initialPath)) {}

    int call(lua_State* L) override {
        const std::string module = Stack<std::string>::check(L, 1);
        std::string file = module;
        std::replace(file.begin(), file.end(), '.', '/');
        // As stock Lua's ?.lua;?/init.lua: a folder module is its init script.
        std::string tried;
        // For "a.b" this tries "a/b", then "a/b/init". A script that fails to compile ends the
        // search with an error, so the second path is not tried after a broken first one.
        for (const std::string& path : {file, file + "/init"}) {
            switch (loadScript(L, *loader_, path)) {
                case Loaded::script:
                    // Noted before require runs the chunk, so a module that raises an error while
                    // running is in the set too.
                    remember(L, module);
                    return 1;
                case Loaded::missing:
                    tried += "\n\tno script '" + path + "'";
                    break;
                case Loaded::invalid: {
                    std::string message = lua_tostring(L, -1);
                    throw std::runtime_error("error loading module '" + module + "' from '" + path + "':\n\t" +
                                             message);
                }
            }
        }
        if (packagePath(L) != initialPath_)
            tried += "\n\tpackage.path is not searched: every script comes from the game's script folders";
        // A searcher that returns a string has found nothing; require appends the text to its "not
        // found" message.
        lua_pushlstring(L, tried.data(), tried.size());
        return 1;
    }

    // Copies the path into a std::string before restoring the stack, since Lua may collect the
    // original once it is popped. A path that is not a string reads as empty.
    static std::string packagePath(lua_State* L) {
        const int top = lua_gettop(L);
        lua_getglobal(L, "package");
        if (lua_istable(L, -1)) lua_getfield(L, -1, "path");
        std::string path = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        lua_settop(L, top);
        return path;
    }

private:
    // Marks module as one of the loader's, for forgetLoadedScripts.
    static void remember(lua_State* L, const std::string& module) {
        lua_getfield(L, LUA_REGISTRYINDEX, kScriptModules);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            // The copy is consumed by lua_setfield, leaving the new table on the stack for the
            // entry below.
            lua_pushvalue(L, -1);
            lua_setfield(L, LUA_REGISTRYINDEX, kScriptModules);
        }
        lua_pushlstring(L, module.data(), module.size());
        lua_pushboolean(L, true);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }

    SharedLoader loader_;
    std::string initialPath_;
};

// loadfile(name): the compiled script, or nil and a message.
class LoadFile final : public Binding {
public:
    explicit LoadFile(SharedLoader loader) : loader_(std::move(loader)) {}

    int call(lua_State* L) override {
        const std::string name = Stack<std::string>::check(L, 1);
        switch (loadScript(L, *loader_, name)) {
            case Loaded::script:
                return 1;
            case Loaded::missing:
                lua_pushnil(L);
                lua_pushfstring(L, "cannot open %s", name.c_str());
                return 2;
            case Loaded::invalid:
                break;
        }
        // The compiler's message is on top; nil goes beneath it to give the results nil, message.
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }

private:
    SharedLoader loader_;
};

// dofile in Lua, so the script runs in the caller's protected context; loaded with loadfile.
const char kDoFile[] = R"(
local loadfile, error = ...
return function(name)
    local chunk, message = loadfile(name)
    if not chunk then error(message, 2) end
    return chunk()
end)";

}  // namespace

void setFileLoader(lua_State* L, FileLoader loader) {
    // Shared ownership keeps the loader alive for as long as either binding holds it.
    auto shared = std::make_shared<const FileLoader>(std::move(loader));

    const int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) lua_getfield(L, -1, "loaders");
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        throw std::invalid_argument("setFileLoader: the package library is not open");
    }
    // The current package.path is captured here, so the searcher can later tell whether a script
    // has changed it.
    newBinding<Searcher>(L, shared, Searcher::packagePath(L));
    pushClosure<Searcher>(L, "require");
    // Slot 1 stays as package.preload's searcher, so preloaded modules still win over the loader.
    lua_rawseti(L, -2, 2);
    // Clears from the end down to slot 3, so the list keeps no holes: with four searchers, 4 goes
    // first, then 3.
    for (int i = static_cast<int>(lua_objlen(L, -1)); i > 2; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 2);

    newBinding<LoadFile>(L, shared);
    pushClosure<LoadFile>(L, "loadfile");
    // One copy becomes the global, the other an argument to the dofile chunk.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "loadfile");

    loadBuffer(L, kDoFile, "=dofile");
    // Puts the chunk below loadfile; with error pushed next, the call has its function and two
    // arguments in order. dofile keeps both as locals, so replacing the globals later does not
    // affect it.
    lua_insert(L, -2);
    lua_getglobal(L, "error");
    pcall(L, 2, 1);
    lua_setglobal(L, "dofile");
}

std::vector<std::string> loadedScriptModules(lua_State* L) {
    std::vector<std::string> names;
    lua_getfield(L, LUA_REGISTRYINDEX, kScriptModules);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // Drops the value and keeps the key, which lua_next needs to continue. Keys are stored
            // as strings, so lua_tostring does not convert one in place and upset the traversal.
            lua_pop(L, 1);
            names.emplace_back(lua_tostring(L, -1));
        }
    }
    lua_pop(L, 1);
    return names;
}

void forgetLoadedScripts(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kScriptModules);
    lua_getglobal(L, "package");
    if (lua_istable(L, -2) && lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaded");
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            // Index -4 is the module set, below package, loaded and the key. The walk is over the
            // set while entries are removed from loaded, so the traversed table does not change.
            while (lua_next(L, -4)) {
                lua_pop(L, 1);
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, -4);
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    // Dropped even when package.loaded could not be reached; remember makes a new set when the
    // next module is found.
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kScriptModules);
}

}  // namespace orn::lua
