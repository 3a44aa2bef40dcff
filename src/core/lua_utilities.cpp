// Lua glue of the framework core: byte conversion, hashing and platform facts; no logic here.

#include "core/delegate.h"
#include "core/lua_core.h"
#include "core/platform_utility.h"
#include "core/utility.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "script/value_stack.h"

namespace orn::core_glue {

namespace {
constexpr const char* kModule = "OrnFramework";
}  // namespace

void registerUtilities(lua_State* L) {
    using Bytes = std::vector<uint8_t>;
    lua::StaticClassBuilder(L, kModule, "OrnUtility")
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
        .staticMethod("getBytes", [](int32_t s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getShortBytes", [](int16_t s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getLongBytes", [](int64_t s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getFloatBytes", [](float s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getShort", [](const Bytes& b, bool asc) { return OrnUtility::getShort(b, asc); })
        .staticMethod("getInt", [](const Bytes& b, bool asc) { return OrnUtility::getInt(b, asc); })
        .staticMethod("getLong", [](const Bytes& b, bool asc) { return OrnUtility::getLong(b, asc); })
        .staticMethod("getFloat", [](const Bytes& b, bool asc) { return OrnUtility::getFloat(b, asc); })
        .staticMethod("MD5Encrypt", [](const std::string& s) { return OrnUtility::MD5Encrypt(s); })
        .staticMethod("GetMD5HashFromFile", &OrnUtility::GetMD5HashFromFile);
    lua::StaticClassBuilder(L, kModule, "OrnPlatformUtility")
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
