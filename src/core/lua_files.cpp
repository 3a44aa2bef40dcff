// Lua glue of the file and folder operations; no logic here.

#include "core/directory.h"
#include "core/file.h"
#include "core/lua_core.h"
#include "lua/static_class_builder.h"
#include "script/script_modules.h"

namespace orn::core_glue {

namespace {}  // namespace

// Binds two static classes. Most entries are plain function pointers, so their C++ signatures are
// the script interface.
void registerFiles(lua_State* L) {
    using Bytes = std::vector<uint8_t>;
    // The two write functions go through lambdas that return nothing; the others pass on whatever
    // OrnFile returns. "delete" maps to delete_ because the plain word is a C++ keyword.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnFile")
        .staticMethod("exists", &OrnFile::exists)
        .staticMethod("readAllBytes", &OrnFile::readAllBytes)
        .staticMethod("readAllText", &OrnFile::readAllText)
        .staticMethod("writeAllBytes", [](const std::string& f, const Bytes& bs) { OrnFile::writeAllBytes(f, bs); })
        .staticMethod("writeAllText", [](const std::string& f, const std::string& s) { OrnFile::writeAllText(f, s); })
        .staticMethod("move", &OrnFile::move)
        .staticMethod("copy", &OrnFile::copy)
        .staticMethod("delete", &OrnFile::delete_);
    // Lua names are case-sensitive: scripts must write GetFiles with a capital but getDirectories
    // without one.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnDirectory")
        .staticMethod("create", &OrnDirectory::create)
        .staticMethod("exists", &OrnDirectory::exists)
        .staticMethod("move", &OrnDirectory::move)
        .staticMethod("getDirectories", &OrnDirectory::getDirectories)
        .staticMethod("GetFiles", &OrnDirectory::GetFiles)
        .staticMethod("delete", &OrnDirectory::delete_);
}

}  // namespace orn::core_glue
