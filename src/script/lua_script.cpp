// Lua glue of the script host; no logic here.

#include "script/lua_script.h"

#include "lua/class_builder.h"
#include "lua/static_class_builder.h"
#include "script/function.h"
#include "script/script_component.h"
#include "script/script_file_coding.h"
#include "script/script_modules.h"
#include "script/scripts.h"
#include "script/scripts_loader.h"
#include "script/table.h"
#include "script/value_stack.h"

namespace orn {

namespace {

// The two interfaces and OrnTableMap are registered with a base but no methods or constructor of
// their own here; what scripts call is bound on OrnTable and OrnFunction. The interfaces come
// before the classes that name them as base.
void registerTables(lua_State* L) {
    lua::ClassBuilder<IOrnTable>(L, "OrnHost", "IOrnTable").base<HostObject>();
    lua::ClassBuilder<IOrnFunction>(L, "OrnHost", "IOrnFunction").base<HostObject>();
    lua::ClassBuilder<OrnTableMap>(L, "OrnHost", "OrnTableMap").base<HostObject>();
    lua::ClassBuilder<OrnTable>(L, kFrameworkModule, "OrnTable")
        .base<IOrnTable>()
        .constructor<Value>()  // OrnTable(t) over a Lua table; OrnTable() makes a host map
        .method("isValid", &OrnTable::isValid)
        .method("isScriptTable", &OrnTable::isScriptTable)
        .method("getData", &OrnTable::getData)
        .method("getCount", &OrnTable::getCount)
        .method("getValue", &OrnTable::getValue)
        .method("setValue", &OrnTable::setValue)
        .method("addValue", &OrnTable::addValue)
        .method("containsValue", &OrnTable::containsValue)
        .method("tryGetValue",
                [](const OrnTable& t, const std::string& key) {
                    // The local takes the place of the C++ output parameter, and the tuple hands
                    // both back with the flag first, so a script can test for a missing key
                    // without judging the value.
                    Value v;
                    bool found = t.tryGetValue(key, v);
                    return std::tuple<bool, Value>(found, v);
                })
        .method("getTableFunction", &OrnTable::getTableFunction)
        // The indexer, named as the wrappers name indexers.
        .method("get_Item", &OrnTable::index)
        .method("set_Item", &OrnTable::setIndex)
        .method("clear", &OrnTable::clear)
        // Scripts cannot have their variable emptied for them; they get the table cleared.
        .staticMethod("safeClear",
                      [](const Value& d) {
                          // safeClear needs a table variable it may empty, and d is const, so this
                          // local handle is the one that gets emptied.
                          TablePtr table = d.table();
                          OrnTable::safeClear(table);
                      })
        .staticMethod("conventFromObj", [](const Value& obj) { return OrnTable::conventFromObj(obj); })
        .staticMethod("tryGetReturnTable", [](const Values& results) { return OrnTable::tryGetReturnTable(results); });
    // A value that holds no function still constructs a handle, whose call gives an empty result.
    // The same holds after clear, which drops the reference and the bound call together.
    // callFirst, openCallBatch and asRoutine are not bound here.
    lua::ClassBuilder<OrnFunction>(L, kFrameworkModule, "OrnFunction")
        .base<IOrnFunction>()
        .constructor<Value>()
        .method("call", [](OrnFunction& f, const Values& p) { return f.call(p); })
        .method("clear", &OrnFunction::clear);
}

// The strings are the names scripts use and need not match the C++ ones: getTable is
// getGlobalTable and getFunction is getGlobalFunction. Renaming a C++ member is harmless to
// scripts, changing a string is not. The static fields are passed by address, not as values read
// at registration.
void registerManager(lua_State* L) {
    lua::ClassBuilder<OrnScripts>(L, kFrameworkModule, "OrnScripts")
        .base<OrnModule>()
        .staticField("useJit", &OrnScripts::useJit)
        .staticField("updateTest", &OrnScripts::updateTest)
        .staticField("SCRIPT_DIRNAME", &OrnScripts::SCRIPT_DIRNAME)
        .staticField("ASSETS_DIRNAME", &OrnScripts::ASSETS_DIRNAME)
        .staticField("IsAllFileInOnePackage", &OrnScripts::IsAllFileInOnePackage)
        .method("doFile", &OrnScripts::doFile)
        .method("doString", &OrnScripts::doString)
        .method("postMessage", &OrnScripts::postMessage)
        .method("init", &OrnScripts::init)
        .method("reload", &OrnScripts::reload)
        .method("clear", &OrnScripts::clear)
        .method("readFile", &OrnScripts::readFile)
        .method("getTable", &OrnScripts::getGlobalTable)
        .method("getFunction", &OrnScripts::getGlobalFunction);
    // Registered without a constructor, as is OrnScriptsLoader below; only the listed methods are
    // added to what the Behaviour base provides.
    lua::ClassBuilder<OrnLua>(L, kFrameworkModule, "OrnLua")
        .base<engine::Behaviour>()
        .method("reset", &OrnLua::reset)
        .method("postMessage", &OrnLua::postMessage);
    lua::ClassBuilder<OrnScriptsLoader>(L, kFrameworkModule, "OrnScriptsLoader")
        .method("read", &OrnScriptsLoader::read);
    // The optional keeps an absent buffer apart from one with zero bytes, and both wrappers pass
    // that difference on unchanged.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnUtils")
        .staticMethod("Encode", [](const std::optional<std::vector<uint8_t>>& src) { return OrnUtils::Encode(src); })
        .staticMethod("Decode", [](const std::optional<std::vector<uint8_t>>& src) { return OrnUtils::Decode(src); });
}

}  // namespace

// Entry point for a state's script classes. Not all of them land in the framework module: the
// interfaces and OrnTableMap go under "OrnHost", and some utilities are registered with an empty
// module name.
void registerScriptClasses(lua_State* L) {
    registerTables(L);
    registerManager(L);
    registerScriptUtilities(L);  // lua_script_utilities.cpp
}

}  // namespace orn
