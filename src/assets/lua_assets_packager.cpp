// Lua glue of the asset file header, package header and packager; no logic here.

#include "assets/assets_packager.h"
#include "assets/lua_asset_manager.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn {

namespace {
using Header = OrnAssetsFileHeader;
using Bytes = std::vector<uint8_t>;
}  // namespace

void registerAssetPackageClasses(lua_State* L) {
    lua::enumeration(L, kFrameworkModule, "OrnAssetsType",
                     {{"_Assets_None_", 0},
                      {"_Assets_UI_", 1},
                      {"_Assets_Scene_", 2},
                      {"_Assets_Model_", 3},
                      {"_Assets_Texture_", 4},
                      {"_Assets_Music_", 5},
                      {"_Assets_Scripts_", 6}});
    lua::ClassBuilder<Header>(L, kFrameworkModule, "OrnAssetsFileHeader")
        .base<HostObject>()
        .constructor<>()
        .staticMethod("Serialize", [](const std::shared_ptr<Header>& h) { return Header::Serialize(*h); })
        .staticMethod("DeSerialize", [](const Bytes& buff) { return Header::DeSerialize(buff, nullptr); })
        .staticMethod("decodeAssets", [](Bytes buff) { return Header::decodeAssets(buff); })
        .staticMethod("codeAssets", [](Bytes buff) { return Header::codeAssets(buff); })
        .method("getData", &Header::getData)
        .field("fileName", &Header::fileName)
        .field("fileType", &Header::fileType)
        .field("fileSize", &Header::fileSize)
        .field("depends", &Header::depends)
        .field("mainAssetName", &Header::mainAssetName)
        .field("size", &Header::size)
        .field("offset", &Header::offset)
        .property(
            "packager", [](const Header& h) { return h.packager.lock(); },
            [](Header& h, const AssetsPackagerPtr& p) { h.packager = p; })
        .field("prev", &Header::prev)
        .field("next", &Header::next)
        .field("md5", &Header::md5)
        .field("version", &Header::version);
    lua::ClassBuilder<OrnAssetsPackageFileHeader>(L, kFrameworkModule, "OrnAssetsPackageFileHeader")
        .base<HostObject>()
        .constructor<>()
        .field("maj", &OrnAssetsPackageFileHeader::maj)
        .field("min", &OrnAssetsPackageFileHeader::min);
    using Dels = std::optional<std::vector<std::string>>;
    using Modified = std::optional<std::vector<AssetsFileHeaderPtr>>;
    lua::ClassBuilder<OrnAssetsPackager>(L, kFrameworkModule, "OrnAssetsPackager")
        .base<OrnObject>()
        .factory([](const std::optional<std::string>& name) {
            return std::make_shared<OrnAssetsPackager>(name.value_or(""));
        })
        .method("initFile", &OrnAssetsPackager::initFile)
        .method("addFile", &OrnAssetsPackager::addFile)
        .method("isValid", &OrnAssetsPackager::isValid)
        .method("getFileHeader", &OrnAssetsPackager::getFileHeader)
        .method("getFile", [](OrnAssetsPackager& p, const std::string& name) { return p.getFile(name); })
        .method("combine", &OrnAssetsPackager::combine)
        .method("close", &OrnAssetsPackager::close)
        // Returns ok, cur, total.
        .method("upgrade",
                [](OrnAssetsPackager& p, const Dels& dels, const Modified& modified) {
                    int32_t cur = 0, total = 0;
                    const bool ok = p.upgrade(dels, modified, cur, total);
                    return std::make_tuple(ok, cur, total);
                })
        .method("entryNames", &OrnAssetsPackager::entryNames)
        .property("packageFilePath", &OrnAssetsPackager::packageFilePath)
        .property("fileHeader", &OrnAssetsPackager::fileHeader)
        .field("mNextFile", &OrnAssetsPackager::mNextFile);
}

}  // namespace orn
