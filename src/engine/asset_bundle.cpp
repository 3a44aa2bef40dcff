/*
 * Opens a bundle file, checks its whole index up front and hands out text assets read on demand.
 * loadFromFile resolves the path, then readIndex fills entries_ and dependencies_, and only a
 * bundle that passes is adopted. After that entries_ stays fixed until tearDown, so loadTextAsset
 * can look up a name and read its range through the file handle kept open. loaded_ holds weak
 * references: it lets repeated loads share one object without keeping that object alive.
 */
#include "engine/asset_bundle.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/little_endian.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/text_asset.h"

namespace orn::engine {

namespace {

constexpr std::string_view packageMarker = "!assets/";
// u16 name length + u16 kind + u64 offset + u64 size, with an empty name.
constexpr std::size_t smallestEntry = 2 + 2 + 8 + 8;

// Comparing size with the room left avoids offset + size, which could wrap around in 64 bits. The
// offset check must come first so that the subtraction cannot wrap either. With from 52 and
// fileSize 100, offset 90 with size 10 passes and size 11 fails.
bool insideFile(uint64_t offset, uint64_t size, uint64_t from, uint64_t fileSize) {
    return offset >= from && offset <= fileSize && size <= fileSize - offset;
}

}  // namespace

// Only the first marker is replaced: "/data/app.apk!assets/ui/a.bundle" becomes
// "/data/app.apk/assets/ui/a.bundle". A path without the marker comes back unchanged.
std::string AssetBundle::resolvePath(const std::string& path) {
    const auto marker = path.find(packageMarker);
    if (marker == std::string::npos) return path;
    return path.substr(0, marker) + "/assets/" + path.substr(marker + packageMarker.size());
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::string& path) {
    const std::string resolved = resolvePath(path);
    std::error_code error;
    // The error_code overloads report failures without throwing. Requiring a regular file keeps
    // folders out, and the size taken here is the bound for every later range check.
    const bool regular = std::filesystem::is_regular_file(resolved, error);
    const uint64_t fileSize = regular ? std::filesystem::file_size(resolved, error) : 0;
    std::ifstream file;
    if (regular && !error) file.open(resolved, std::ios::binary);
    if (!file.is_open()) {
        Log::error(fmt::format("AssetBundle: cannot open '{}'", resolved));
        return nullptr;
    }
    // The bundle is named after the path as given, not the resolved one, so log lines show what
    // the caller asked for.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(path, std::move(file)));
    if (!bundle->readIndex(fileSize)) return nullptr;
    adopt(bundle);
    return bundle;
}

bool AssetBundle::readIndex(uint64_t fileSize) {
    auto refuse = [&](std::string_view why) {
        Log::error(fmt::format("AssetBundle '{}' refused: {}", name(), why));
        return false;
    };
    std::vector<uint8_t> header;
    if (fileSize < AssetBundleFormat::headerSize || !readBytes(0, AssetBundleFormat::headerSize, header))
        return refuse("shorter than a bundle header");
    LittleEndianReader reader(header);
    std::string magic;
    uint32_t version = 0, count = 0, tableSize = 0;
    uint64_t metadataOffset = 0, metadataSize = 0;
    // The results of these reads need no check: the fields take 4 + 4 + 4 + 4 + 8 + 8 = 32 bytes,
    // exactly the header just read.
    reader.readString(AssetBundleFormat::magic.size(), magic);
    reader.read(version);
    reader.read(count);
    reader.read(tableSize);
    reader.read(metadataOffset);
    reader.read(metadataSize);
    if (magic != AssetBundleFormat::magic) return refuse("not a bundle file (wrong magic)");
    if (version == 0 || version > AssetBundleFormat::version)
        return refuse(
            fmt::format("format version {} is not readable here (up to {})", version, AssetBundleFormat::version));
    // The subtraction cannot wrap, as a file shorter than the header was refused above.
    if (tableSize > fileSize - AssetBundleFormat::headerSize)
        return refuse("the entry table passes the end of the file");
    // Bounds count before the reserve below, so a small file cannot ask for a huge allocation. A
    // table of 64 bytes allows at most 64 / 20 = 3 entries.
    if (count > tableSize / smallestEntry) return refuse("more entries than the entry table can hold");

    std::vector<uint8_t> table;
    if (!readBytes(AssetBundleFormat::headerSize, tableSize, table)) return refuse("the entry table cannot be read");
    const uint64_t dataStart = AssetBundleFormat::headerSize + uint64_t{tableSize};
    LittleEndianReader entries(table);
    std::set<std::string, std::less<>> names;
    entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t nameLength = 0;
        Entry entry{};
        if (!entries.read(nameLength) || !entries.readString(nameLength, entry.name) || !entries.read(entry.kind) ||
            !entries.read(entry.offset) || !entries.read(entry.size))
            return refuse(fmt::format("entry {} is cut off", i));
        if (entry.name.empty()) return refuse(fmt::format("entry {} has no name", i));
        // Lookups go by name and stop at the first match, so a second entry of the same name could
        // never be reached.
        if (!names.insert(entry.name).second) return refuse(fmt::format("two entries are named '{}'", entry.name));
        if (!insideFile(entry.offset, entry.size, dataStart, fileSize))
            return refuse(fmt::format("the data of '{}' lies outside the file", entry.name));
        entries_.push_back(std::move(entry));
    }
    if (entries.remaining() != 0) return refuse("the entry table is longer than its entries");
    if (metadataSize == 0) return true;
    if (!insideFile(metadataOffset, metadataSize, dataStart, fileSize))
        return refuse("the metadata lies outside the file");
    return readMetadata(metadataOffset, metadataSize) || refuse("the metadata is not a valid JSON object");
}

bool AssetBundle::readMetadata(uint64_t offset, uint64_t size) {
    std::vector<uint8_t> bytes;
    if (!readBytes(offset, size, bytes)) return false;
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw.
    const auto metadata = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (metadata.is_discarded() || !metadata.is_object()) return false;
    const auto found = metadata.find("dependencies");
    // Dependencies are optional, but once present they must be an array of strings. A failure
    // halfway leaves some in dependencies_, which does no harm because loadFromFile then drops the
    // bundle.
    if (found == metadata.end()) return true;
    if (!found->is_array()) return false;
    for (const auto& dependency : *found) {
        if (!dependency.is_string()) return false;
        dependencies_.push_back(dependency.get<std::string>());
    }
    return true;
}

bool AssetBundle::readBytes(uint64_t offset, uint64_t size, std::vector<uint8_t>& bytes) {
    // A read that ran past the end leaves the stream failed, and seekg would do nothing until that
    // state is cleared.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    bytes.resize(size);
    file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A short read, for instance when the file shrank after its size was taken, shows up here as a
    // smaller count.
    return file_.gcount() == static_cast<std::streamsize>(size);
}

// Linear search; the pointer leads into entries_ and is valid until tearDown clears it.
const AssetBundle::Entry* AssetBundle::entry(std::string_view name) const {
    auto found = std::ranges::find(entries_, name, &Entry::name);
    return found == entries_.end() ? nullptr : &*found;
}

std::shared_ptr<TextAsset> AssetBundle::loadTextAsset(std::string_view assetName) {
    if (!exists(this)) {
        Log::error(fmt::format("AssetBundle '{}': cannot load '{}' from an unloaded bundle", name(), assetName));
        return nullptr;
    }
    const Entry* found = entry(assetName);
    if (!found) return nullptr;
    if (found->kind != static_cast<uint16_t>(AssetKind::Text)) {
        Log::error(
            fmt::format("AssetBundle '{}': '{}' is of kind {}, not a text asset", name(), assetName, found->kind));
        return nullptr;
    }
    // An expired or destroyed asset falls through to a fresh read, and insert_or_assign below then
    // replaces its stale reference; a plain insert would keep the old one.
    auto cached = loaded_.find(assetName);
    if (cached != loaded_.end()) {
        auto asset = cached->second.lock();
        if (exists(asset)) return asset;
    }
    std::vector<uint8_t> bytes;
    if (!readBytes(found->offset, found->size, bytes)) {
        Log::error(fmt::format("AssetBundle '{}': the bytes of '{}' cannot be read", name(), assetName));
        return nullptr;
    }
    auto asset = TextAsset::create(found->name, std::move(bytes));
    asset->markPersistent();
    loaded_.insert_or_assign(found->name, asset);
    return asset;
}

void AssetBundle::unloadAsset(std::shared_ptr<Object> asset) {
    if (!exists(asset)) return;
    if (dynamic_cast<SceneObject*>(asset.get()) || dynamic_cast<Component*>(asset.get()) ||
        dynamic_cast<AssetBundle*>(asset.get())) {
        Log::error(fmt::format("unloadAsset refused for '{}': it is not an asset", asset->name()));
        return;
    }
    destroyImmediate(std::move(asset), true);
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
    if (!exists(this)) return;
    if (unloadAllLoadedObjects)
        for (const auto& [assetName, asset] : loaded_) destroyImmediate(asset.lock(), true);
    destroyImmediate(sharedAs<Object>());
}

void AssetBundle::tearDown() {
    file_.close();
    entries_.clear();
    dependencies_.clear();
    loaded_.clear();
}

bool AssetBundle::contains(std::string_view assetName) const { return entry(assetName) != nullptr; }

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

}  // namespace orn::engine
