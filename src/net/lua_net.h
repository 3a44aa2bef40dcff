#pragma once
// Registers the networking classes in the module "OrnFramework": the message buffers and
// streams (lua_net.cpp), the socket and the network module (lua_network.cpp).

struct lua_State;

namespace orn {
void registerNetClasses(lua_State* L);
void registerNetworkClasses(lua_State* L);
}  // namespace orn
