#pragma once
// Registers the platform layer: OrnPlatformSDK and OrnPlatformListener in the module
// "OrnFramework"; Tools, LocalPush, iFlySDK_IAT, VoiceRecorder, PlatformListener,
// ApplicationListener and ApplicationListenerScript in the global table; the channel SDK
// in the module "ChannelSDK"; the Java side's stand-in as OrnAndroid.JavaStandIn.

struct lua_State;

namespace orn {
void registerPlatformClasses(lua_State* L);
}
