/*
 * Appends actor records to the preload list in call order, without checking for duplicates; a null
 * record is logged and dropped.
 */
#include "script/actor_list.h"

#include "core/log.h"

namespace orn {

void LuaCreateActorList::AddActorData(const ActorDataPtr& item) {
    if (!item) {
        OrnLog::LogError("LuaCreateActorList.AddActorData: actor data is nil", OrnLog::LogType::Script);
        return;
    }
    preLoadActorLists.push_back(item);
}

}  // namespace orn
