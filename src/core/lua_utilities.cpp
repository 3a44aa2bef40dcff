// Lua glue of the framework core: byte conversion, hashing and platform facts; no logic here.

#include "core/delegate.h"
#include "core/lua_core.h"
#include "core/platform_utility.h"
#include "core/utility.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn::core_glue {

namespace {

// Plain functions with script-readable parameters, so the glue can fix them at compile time.
using Bytes = std::vector<uint8_t>;
template <class N>
Bytes bytesOf(N s, bool asc) {
    return OrnUtility::getBytes(s, asc);
}
template <auto Read>
auto readBytes(const Bytes& b, bool asc) {
    return Read(b, asc);
}
}  // namespace

void registerUtilities(lua_State* L) {
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnUtility")
        // clear() on a table, function or delegate handle; the script empties its own variable.
        .staticMethod("safeClear",
                      [](const Value& d) {
                          if (auto table = d.table())
                              table->clear();
                          else if (auto function = d.function())
                              function->clear();
                          else if (auto delegate = d.objectAs<OrnDelegate>())
                              delegate->clear();
                      })
        // Byte conversion runs per message field: the callee is fixed at compile time.
        .staticMethod<&bytesOf<int32_t>>("getBytes")
        .staticMethod<&bytesOf<int16_t>>("getShortBytes")
        .staticMethod<&bytesOf<int64_t>>("getLongBytes")
        .staticMethod<&bytesOf<float>>("getFloatBytes")
        .staticMethod<&readBytes<&OrnUtility::getShort>>("getShort")
        .staticMethod<&readBytes<&OrnUtility::getInt>>("getInt")
        .staticMethod<&readBytes<&OrnUtility::getLong>>("getLong")
        .staticMethod<&readBytes<&OrnUtility::getFloat>>("getFloat")
        .staticMethod("MD5Encrypt", [](const std::string& s) { return OrnUtility::MD5Encrypt(s); })
        .staticMethod("GetMD5HashFromFile", &OrnUtility::GetMD5HashFromFile);
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnPlatformUtility")
        .staticMethod("init", &OrnPlatformUtility::init)
        .staticMethod("getVersion", &OrnPlatformUtility::getVersion)
        .staticMethod("getPlatformName", &OrnPlatformUtility::getPlatformName)
        .staticMethod("getBundleIdentifier", &OrnPlatformUtility::getBundleIdentifier)
        .staticMethod("getCompanyName", &OrnPlatformUtility::getCompanyName)
        .staticMethod("getProductName", &OrnPlatformUtility::getProductName)
        .staticMethod("getPhoneModel", &OrnPlatformUtility::getPhoneModel)
        .staticMethod("installApp", &OrnPlatformUtility::installApp);
}

}  // namespace orn::core_glue
