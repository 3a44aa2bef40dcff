#pragma once
// The platform layer's part of boot and shutdown.

namespace orn::platform {

// Fills the lifecycle's platform seams: the "Platform Listener" object, the listeners on
// the boot objects, local notifications on pause, and the activity's "Exit".
void installPlatformSeams();

// Drops every script callback and bound module the platform bridges hold, so that a late
// Java message finds nothing to call (the Lua state is closing).
void releaseScriptReferences();

}  // namespace orn::platform
