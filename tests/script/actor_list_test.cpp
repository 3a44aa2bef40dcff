/*
 * Checks that an actor list added as a component keeps the actors given to it, can be found by its
 * class name and ignores null.
 */
#include "script/actor_list.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace orn {
namespace {

TEST(LuaCreateActorListTest, HoldsTheActorsScriptsAdd) {
    engine::Engine::instance().reset();
    auto holder = engine::SceneObject::create("Actors");
    auto list = holder->addComponent<LuaCreateActorList>();
    EXPECT_EQ(holder->getComponent("LuaCreateActorList"), list);
    EXPECT_EQ(list->getActorListCount(), 0);

    auto actor = std::make_shared<LuaCreateActorList::actorData>();
    actor->actorName = "npc";
    actor->animationClipLists.push_back(engine::AnimationClip::create("idle", 1.5f));
    list->AddActorData(actor);
    list->AddActorData(nullptr);  // refused
    // Still 1 after two adds, since the null actor is not stored; the ASSERT guards the index
    // below.
    ASSERT_EQ(list->getActorListCount(), 1);
    EXPECT_EQ(list->getLoadActorLists()[0]->animationClipLists[0]->length(), 1.5f);
    engine::Engine::instance().reset();
}

}  // namespace
}  // namespace orn
