#pragma once
// The module table the framework's classes are registered in (app/lua_host.cpp registers them
// all): scripts reach them as OrnFramework.<Class>.

namespace orn {

inline constexpr const char* kFrameworkModule = "OrnFramework";

}  // namespace orn
