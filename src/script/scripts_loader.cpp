/*
 * Lends Lua a callback that holds this object's address, so the object must outlive that use; once
 * the script manager is gone, reads find nothing.
 */
#include "script/scripts_loader.h"

#include "core/app.h"
#include "lua/file_loader.h"

namespace orn {

OrnScriptsLoader::OrnScriptsLoader(lua_State* L) : script(OrnApp::scripts()) {
    lua::setFileLoader(L, [this](const std::string& name) { return read(name); });
}

std::optional<std::vector<uint8_t>> OrnScriptsLoader::read(const std::string& fileName) const {
    auto manager = script.lock();
    return manager ? manager->readFile(fileName) : std::nullopt;
}

}  // namespace orn
