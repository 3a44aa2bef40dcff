#pragma once
// The file loader of the main Lua state: every script that Lua loads (the main script and
// every required module) is read through the script manager's lookup.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/script_references.h"

struct lua_State;

namespace orn {

class OrnScriptsLoader {
public:
    // Installs itself as the loader of `L` and takes the script manager registered now.
    explicit OrnScriptsLoader(lua_State* L);

    std::optional<std::vector<uint8_t>> read(const std::string& fileName) const;

    // Weak: the script manager owns the component that owns this loader.
    std::weak_ptr<IOrnScripts> script;
};

}  // namespace orn
