// Lua glue of the script host; no logic here.

#include "script/lua_script.h"

#include "lua/class_builder.h"
#include "lua/static_class_builder.h"
#include "script/actor_list.h"
#include "script/bit.h"
#include "script/pseudo_random.h"
#include "script/function.h"
#include "script/script_component.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"
#include "script/scripts_loader.h"
#include "script/table.h"
#include "script/value_stack.h"

namespace orn {

namespace {

constexpr const char* kModule = "OrnFramework";

void registerTables(lua_State* L) {
    lua::ClassBuilder<IOrnTable>(L, "", "IOrnTable").base<HostObject>();
    lua::ClassBuilder<IOrnFunction>(L, "", "IOrnFunction").base<HostObject>();
    lua::ClassBuilder<OrnTableMap>(L, "", "OrnTableMap").base<HostObject>();
    lua::ClassBuilder<OrnTable>(L, kModule, "OrnTable")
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
                    Value v;
                    bool found = t.tryGetValue(key, v);
                    return std::tuple<bool, Value>(found, v);
                })
        .method("getTableFunction", &OrnTable::getTableFunction)
        .method("clear", &OrnTable::clear)
        .staticMethod("conventFromObj", [](const Value& obj) { return OrnTable::conventFromObj(obj); })
        .staticMethod("tryGetReturnTable", [](const Values& results) { return OrnTable::tryGetReturnTable(results); });
    lua::ClassBuilder<OrnFunction>(L, kModule, "OrnFunction")
        .base<IOrnFunction>()
        .constructor<Value>()
        .method("call", [](OrnFunction& f, const Values& p) { return f.call(p); })
        .method("clear", &OrnFunction::clear);
}

void registerManager(lua_State* L) {
    lua::ClassBuilder<OrnScripts>(L, kModule, "OrnScripts")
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
    lua::ClassBuilder<OrnLua>(L, kModule, "OrnLua")
        .base<engine::Behaviour>()
        .method("reset", &OrnLua::reset)
        .method("postMessage", &OrnLua::postMessage);
    lua::ClassBuilder<OrnScriptsLoader>(L, kModule, "OrnScriptsLoader")
        .method("read", &OrnScriptsLoader::read);
    lua::StaticClassBuilder(L, kModule, "OrnUtils")
        .staticMethod("Encode", [](const std::optional<std::vector<uint8_t>>& src) { return OrnUtils::Encode(src); })
        .staticMethod("Decode", [](const std::optional<std::vector<uint8_t>>& src) { return OrnUtils::Decode(src); });
}

void registerScriptUtilities(lua_State* L) {
    lua::StaticClassBuilder(L, "", "CsBit")
        .staticMethod("bnot", &CsBit::bnot)
        .staticMethod("band", &CsBit::band)
        .staticMethod("bor", &CsBit::bor)
        .staticMethod("bxor", &CsBit::bxor)
        .staticMethod("lshift", &CsBit::lshift)
        .staticMethod("rshift", &CsBit::rshift)
        .staticMethod("bswap", &CsBit::bswap);
    // Integral bounds draw an integer; others a float.
    lua::ClassBuilder<OrnPseudoRandom>(L, kModule, "OrnPseudoRandom")
        .base<HostObject>()
        .factory([](std::optional<uint64_t> seed) {
            return seed ? std::make_shared<OrnPseudoRandom>(*seed) : std::make_shared<OrnPseudoRandom>();
        })
        .method("Next", &OrnPseudoRandom::Next)
        .method("NextRange", &OrnPseudoRandom::NextRange)
        .overloads("Range", static_cast<int32_t (OrnPseudoRandom::*)(int32_t, int32_t)>(&OrnPseudoRandom::Range),
                   static_cast<float (OrnPseudoRandom::*)(float, float)>(&OrnPseudoRandom::Range))
        .property("seed", &OrnPseudoRandom::seed, &OrnPseudoRandom::setSeed)
        .property("nSeed", &OrnPseudoRandom::nSeed)
        .property("count", &OrnPseudoRandom::count);

    using Actor = LuaCreateActorList::actorData;
    lua::ClassBuilder<LuaCreateActorList>(L, "", "LuaCreateActorList")
        .base<engine::Behaviour>()
        .method("AddActorData", &LuaCreateActorList::AddActorData)
        .property("CurSelfPlayerSourceId", &LuaCreateActorList::getCurSelfPlayerSourceId,
                  &LuaCreateActorList::setCurSelfPlayerSourceId)
        .property("LoadActorLists", [](const LuaCreateActorList& l) { return l.getLoadActorLists(); })
        .property("ActorListCount", &LuaCreateActorList::getActorListCount)
        .field("luaPauseTimeList", &LuaCreateActorList::luaPauseTimeList);
    lua::ClassBuilder<Actor>(L, "LuaCreateActorList", "actorData")
        .base<HostObject>()
        .constructor<>()
        .field("actorName", &Actor::actorName)
        .field("sorceId", &Actor::sorceId)
        // The position as {x, y, z}.
        .property("bornPos", [](const Actor& a) { return std::vector<float>{a.bornPos.x, a.bornPos.y, a.bornPos.z}; },
                  [](Actor& a, const std::vector<float>& p) {
                      if (p.size() != 3) throw std::invalid_argument("bornPos takes {x, y, z}");
                      a.bornPos = {p[0], p[1], p[2]};
                  });
}

}  // namespace

void registerScriptClasses(lua_State* L) {
    registerTables(L);
    registerManager(L);
    registerScriptUtilities(L);
}

}  // namespace orn
