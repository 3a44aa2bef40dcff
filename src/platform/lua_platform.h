#pragma once
// Registers the platform layer in the module "OrnFramework": the SDK bridge and its
// listeners, the device services (Tools, LocalPush, iFlySDK_IAT), the voice recorder, the
// channel SDK's classes and the Java side's stand-in (JavaStandIn).

struct lua_State;

namespace orn {
void registerPlatformClasses(lua_State* L);
}
