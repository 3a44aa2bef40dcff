// Lua glue of the script-side utilities; no logic here.

#include "lua/class_builder.h"
#include "lua/static_class_builder.h"
#include "script/actor_list.h"
#include "script/bit.h"
#include "script/lua_script.h"
#include "script/pseudo_random.h"
#include "script/script_modules.h"

namespace orn {

namespace {}  // namespace

// CsBit passes its functions as template arguments, while the classes after it pass member
// pointers and lambdas as ordinary arguments. A property given only a getter, such as nSeed, count
// or ActorListCount, has no setter for scripts to use.
void registerScriptUtilities(lua_State* L) {
    // Scripts call these in tight loops: the callee is fixed at compile time.
    lua::StaticClassBuilder(L, "", "CsBit")
        .staticMethod<&CsBit::bnot>("bnot")
        .staticMethod<&CsBit::band>("band")
        .staticMethod<&CsBit::bor>("bor")
        .staticMethod<&CsBit::bxor>("bxor")
        .staticMethod<&CsBit::lshift>("lshift")
        .staticMethod<&CsBit::rshift>("rshift")
        .staticMethod<&CsBit::bswap>("bswap");
    // Integral bounds draw an integer; others a float.
    lua::ClassBuilder<OrnPseudoRandom>(L, kFrameworkModule, "OrnPseudoRandom")
        .base<HostObject>()
        .factory([](std::optional<uint64_t> seed) {
            // The test is on the optional, not on the number, so an explicit seed of 0 is used as
            // given and only a missing seed selects the default constructor.
            return seed ? std::make_shared<OrnPseudoRandom>(*seed) : std::make_shared<OrnPseudoRandom>();
        })
        .method("Next", &OrnPseudoRandom::Next)
        .method("NextRange", &OrnPseudoRandom::NextRange)
        .overloads("Range", static_cast<int32_t (OrnPseudoRandom::*)(int32_t, int32_t)>(&OrnPseudoRandom::Range),
                   static_cast<float (OrnPseudoRandom::*)(float, float)>(&OrnPseudoRandom::Range))
        // Lua cannot tell 1.0 from 1: the float form with whole-number bounds.
        .method("RangeFloat", static_cast<float (OrnPseudoRandom::*)(float, float)>(&OrnPseudoRandom::Range))
        .property("seed", &OrnPseudoRandom::seed, &OrnPseudoRandom::setSeed)
        .property("nSeed", &OrnPseudoRandom::nSeed)
        .property("count", &OrnPseudoRandom::count);

    using Actor = LuaCreateActorList::actorData;
    // LoadActorLists goes through a lambda whose deduced return type is a value, so the binding is
    // never handed a reference to the member. The two fields at the end are bound directly to
    // their members.
    lua::ClassBuilder<LuaCreateActorList>(L, "", "LuaCreateActorList")
        .base<engine::Behaviour>()
        .method("AddActorData", &LuaCreateActorList::AddActorData)
        .property("CurSelfPlayerSourceId", &LuaCreateActorList::getCurSelfPlayerSourceId,
                  &LuaCreateActorList::setCurSelfPlayerSourceId)
        .property("LoadActorLists", [](const LuaCreateActorList& l) { return l.getLoadActorLists(); })
        .property("ActorListCount", &LuaCreateActorList::getActorListCount)
        .field("_npctempListClips", &LuaCreateActorList::_npctempListClips)
        .field("luaPauseTimeList", &LuaCreateActorList::luaPauseTimeList);
    // Registered under the name of the list class. A script constructs an empty record and fills
    // in its fields, as the constructor takes no arguments.
    lua::ClassBuilder<Actor>(L, "LuaCreateActorList", "actorData")
        .base<HostObject>()
        .constructor<>()
        .field("actorName", &Actor::actorName)
        .field("sorceId", &Actor::sorceId)
        .field("animationClipLists", &Actor::animationClipLists)
        // The position as {x, y, z}.
        .property(
            "bornPos",
            [](const Actor& a) {
                // A new vector is built on each read, so changing an element of it does not move
                // the actor; the script has to assign the whole position back.
                return std::vector<float>{a.bornPos.x, a.bornPos.y, a.bornPos.z};
            },
            [](Actor& a, const std::vector<float>& p) {
                // Checked before any element is read, because p[2] on {1, 2} would run past the
                // end. A wrong length throws and leaves the old position in place.
                if (p.size() != 3) throw std::invalid_argument("bornPos takes {x, y, z}");
                a.bornPos = {p[0], p[1], p[2]};
            });
}

}  // namespace orn
