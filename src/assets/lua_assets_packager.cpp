// Lua glue of the asset file header, package header and packager; no logic here.

#include <sstream>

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

// The package form of upgrade takes packagers, the other one headers.
std::tuple<bool, int32_t, int32_t> upgradeFrom(OrnAssetsPackager& p,
                                               const std::optional<std::vector<std::string>>& dels,
                                               const std::optional<std::vector<std::shared_ptr<HostObject>>>& list) {
    // upgrade() reports through these two by reference; they go back to the script as second and
    // third result.
    int32_t cur = 0, total = 0;
    // The empty optional is spelled out with its type to pick the header overload. A braced list
    // is evaluated from left to right, so cur and total are read after upgrade() has set them.
    if (!list) return {p.upgrade(dels, std::optional<std::vector<AssetsFileHeaderPtr>>{}, cur, total), cur, total};
    std::vector<AssetsFileHeaderPtr> headers;
    std::vector<AssetsPackagerPtr> packagers;
    // Sorts the entries by their real class, since a script list only says HostObject. An entry
    // that is neither, a null one included, throws before upgrade() has been called.
    for (const auto& item : *list) {
        if (auto header = std::dynamic_pointer_cast<Header>(item))
            headers.push_back(header);
        else if (auto packager = std::dynamic_pointer_cast<OrnAssetsPackager>(item))
            packagers.push_back(packager);
        else
            throw std::runtime_error("upgrade takes a list of OrnAssetsFileHeader or of OrnAssetsPackager");
    }
    // Each overload takes one kind of list, so with two headers and one packager one kind would
    // have to be dropped silently.
    if (!headers.empty() && !packagers.empty())
        throw std::runtime_error("upgrade takes headers or packagers, not both in one list");
    // An empty list leaves both vectors empty and goes to the header overload as a list with no
    // entries, which stays distinct from the missing list handled above.
    const bool ok = packagers.empty() ? p.upgrade(dels, headers, cur, total)
                                      : p.upgrade(dels, std::optional{packagers}, cur, total);
    return {ok, cur, total};
}

// Scripts get a copy, so nothing they do to it reaches the class's own bytes.
Bytes bytesOf(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

// Registers the enumerations and the three package classes. Much of it binds members directly; the
// lambdas are there where a script value needs converting first, such as streams, enum numbers and
// weak pointers.
void registerAssetPackageClasses(lua_State* L) {
    lua::enumeration(L, kFrameworkModule, "OrnAssetsType",
                     {{"_Assets_None_", 0},
                      {"_Assets_UI_", 1},
                      {"_Assets_Scene_", 2},
                      {"_Assets_Model_", 3},
                      {"_Assets_Texture_", 4},
                      {"_Assets_Music_", 5},
                      {"_Assets_Scripts_", 6}});
    // decodeAssets and codeAssets receive the bytes by value, so each call works on a buffer of
    // its own and the script sees just the returned result. location crosses as a plain int32_t
    // and is cast back without a range check. packager is a weak link: it reads as null once the
    // packager is gone, and setting it from a script does not keep the packager alive.
    lua::ClassBuilder<Header>(L, kFrameworkModule, "OrnAssetsFileHeader")
        .base<HostObject>()
        .constructor<>()
        .staticMethod("Serialize", [](const std::shared_ptr<Header>& h) { return Header::Serialize(*h); })
        .staticMethod("DeSerialize", [](const Bytes& buff) { return Header::DeSerialize(buff, nullptr); })
        .staticMethod("decodeAssets", [](Bytes buff) { return Header::decodeAssets(buff); })
        .staticMethod("codeAssets", [](Bytes buff) { return Header::codeAssets(buff); })
        .staticProperty("_headcode", [] { return bytesOf(Header::_headcode); })
        .staticProperty("key", [] { return bytesOf(Header::key); })
        .method("getData", &Header::getData)
        .field("fileName", &Header::fileName)
        .field("fileType", &Header::fileType)
        .field("fileSize", &Header::fileSize)
        .field("depends", &Header::depends)
        .field("mainAssetName", &Header::mainAssetName)
        .field("size", &Header::size)
        .field("offset", &Header::offset)
        .property(
            "location", [](const Header& h) { return static_cast<int32_t>(h.location); },
            [](Header& h, int32_t location) { h.location = static_cast<Header::FileLocation>(location); })
        .property(
            "packager", [](const Header& h) { return h.packager.lock(); },
            [](Header& h, const AssetsPackagerPtr& p) { h.packager = p; })
        .field("prev", &Header::prev)
        .field("next", &Header::next)
        .field("md5", &Header::md5)
        .field("version", &Header::version);
    // Every member is 0, as the files expect.
    lua::enumeration(L, std::string(kFrameworkModule) + ".OrnAssetsFileHeader", "FileLocation",
                     {{"_Location_Pakager", 0}, {"_Location_APP", 0}, {"_Location_OutSize", 0}});
    lua::ClassBuilder<OrnAssetsPackageFileHeader>(L, kFrameworkModule, "OrnAssetsPackageFileHeader")
        .base<HostObject>()
        .constructor<>()
        .staticMethod("Serialize",
                      [](const std::shared_ptr<OrnAssetsPackageFileHeader>& h) {
                          // The C++ side writes to a stream, so the header goes through one in
                          // memory and comes back as a byte array.
                          std::ostringstream out;
                          OrnAssetsPackageFileHeader::Serialize(out, *h);
                          const std::string bytes = out.str();
                          // Copied by iterator range, so zero bytes inside the header are kept and
                          // do not end it.
                          return Bytes(bytes.begin(), bytes.end());
                      })
        .staticMethod("DeSerialize",
                      [](const Bytes& buff) {
                          // The reverse way: the range constructor takes the full length of buff,
                          // zero bytes included, and the reader then sees an ordinary input
                          // stream.
                          std::istringstream in(std::string(buff.begin(), buff.end()));
                          return OrnAssetsPackageFileHeader::DeSerialize(in);
                      })
        .field("maj", &OrnAssetsPackageFileHeader::maj)
        .field("min", &OrnAssetsPackageFileHeader::min);
    // packageFilePath and fileHeader are bound with a getter alone, so scripts can read but not
    // replace them; mNextFile is bound as a field.
    lua::ClassBuilder<OrnAssetsPackager>(L, kFrameworkModule, "OrnAssetsPackager")
        .base<OrnObject>()
        .factory([](const std::optional<std::string>& name) {
            // A packager made without a name gets "".
            return std::make_shared<OrnAssetsPackager>(name.value_or(""));
        })
        .method("initFile", &OrnAssetsPackager::initFile)
        .method("addFile", &OrnAssetsPackager::addFile)
        .method("isValid", &OrnAssetsPackager::isValid)
        .method("getFileHeader", &OrnAssetsPackager::getFileHeader)
        // By name or by header.
        .method("getFile",
                [](OrnAssetsPackager& p, const Value& entry) {
                    // The header form is tried first; any other value is read as a file name.
                    if (auto header = entry.objectAs<Header>()) return p.getFile(header);
                    return p.getFile(entry.asString());
                })
        .method("combine", &OrnAssetsPackager::combine)
        .method("close", &OrnAssetsPackager::close)
        // (dels, headers) or (dels, packagers); returns ok, cur, total.
        .method("upgrade", &upgradeFrom)
        .method("entryNames", &OrnAssetsPackager::entryNames)
        .property("packageFilePath", &OrnAssetsPackager::packageFilePath)
        .property("fileHeader", &OrnAssetsPackager::fileHeader)
        .field("mNextFile", &OrnAssetsPackager::mNextFile);
}

}  // namespace orn
