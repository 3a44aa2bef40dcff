#pragma once
// The asset manager's per-frame routines run on the boot component (OrnApp::behaviour);
// their script callbacks are each guarded, so one that raises is logged and the others run.

#include <functional>

#include "core/delegate.h"

namespace orn {

// step runs once a frame until it returns false. Without a boot component it is refused
// (logged) and false is returned.
bool startAssetRoutine(std::function<bool()> step);
// Calls back with the arguments; what the callback raises is logged in the Assets category.
void callGuarded(const DelegatePtr& call, const Values& arguments);

}  // namespace orn
