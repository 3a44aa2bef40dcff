#pragma once

// Asset bundle files. All integers are little-endian.
//
//   header, 32 bytes
//      0  char[4]  magic "ORNB"
//      4  u32      format version, 1
//      8  u32      entry count
//     12  u32      entry table size in bytes (the table follows the header)
//     16  u64      metadata offset
//     24  u64      metadata size, 0 for none
//   entry table, per entry
//          u16     name length, then the name (UTF-8, not empty, unique in the bundle)
//          u16     kind (AssetKind)
//          u64     data offset, u64 data size
//   metadata       a JSON object: {"dependencies": ["other bundle", ...]} now; the room for
//                  a manifest and more once bundles depend on each other
//   data           the entries' bytes, anywhere after the entry table
//
// A reader refuses the whole file when any of this does not hold: every offset and size
// must lie inside the file and after the entry table, and the table must hold exactly
// its entries. A newer format version is refused; entries of kinds this reader does
// not know are listed but cannot be loaded, so a newer writer's bundles still open.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace orn::engine {

class TextAsset;

enum class AssetKind : uint16_t { Text = 1 };

struct AssetBundleFormat {
    static constexpr std::string_view magic = "ORNB";
    static constexpr uint32_t version = 1;
    static constexpr std::size_t headerSize = 32;
    static constexpr std::size_t maxNameLength = 0xFFFF;
};

// A bundle file opened for loading its assets. It keeps the file open, so replacing
// the file on disk (by rename) does not disturb a loaded bundle.
class AssetBundle : public Object {
public:
    // nullptr (logged) when the file is missing or malformed. A path
    // "<dataPath>!assets/<rest>" names a file inside the installed package; this
    // headless engine has the package unpacked and reads "<dataPath>/assets/<rest>".
    static std::shared_ptr<AssetBundle> loadFromFile(const std::string& path);
    // The file path loadFromFile reads for a path.
    static std::string resolvePath(const std::string& path);

    // The same asset object while it lives; nullptr when absent, and (logged) when the
    // entry is of another kind, the bundle was unloaded or the bytes cannot be read.
    std::shared_ptr<TextAsset> loadTextAsset(std::string_view name);
    // Destroys an asset loaded from any bundle; scene objects and components are refused.
    static void unloadAsset(std::shared_ptr<Object> asset);
    // Closes the bundle (it reports destroyed); with unloadAllLoadedObjects its loaded
    // assets are destroyed too, otherwise they live on.
    void unload(bool unloadAllLoadedObjects);

    bool contains(std::string_view name) const;
    // In file order.
    std::vector<std::string> assetNames() const;
    const std::vector<std::string>& dependencies() const { return dependencies_; }

protected:
    void tearDown() override;

private:
    struct Entry {
        std::string name;
        uint16_t kind;
        uint64_t offset;
        uint64_t size;
    };

    AssetBundle(std::string path, std::ifstream file) : Object(std::move(path)), file_(std::move(file)) {}

    bool readIndex(uint64_t fileSize);
    bool readMetadata(uint64_t offset, uint64_t size);
    bool readBytes(uint64_t offset, uint64_t size, std::vector<uint8_t>& bytes);
    const Entry* entry(std::string_view name) const;

    std::ifstream file_;
    std::vector<Entry> entries_;
    std::vector<std::string> dependencies_;
    std::map<std::string, std::weak_ptr<TextAsset>, std::less<>> loaded_;
};

}  // namespace orn::engine
