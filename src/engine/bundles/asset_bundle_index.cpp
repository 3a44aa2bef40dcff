/*
 * Reads the index of a bundle, made of a fixed header, an entry table and optional JSON metadata,
 * and refuses the whole file at the first rule it breaks. Sizes are checked against the file and
 * the limits before anything of that size is read or reserved. Entries stay in file order, with a
 * second list of positions sorted by name for lookup. That list has to be complete before the
 * metadata is read, because its sub-object names are looked up through it.
 */
#include "engine/bundles/asset_bundle_index.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/bundles/bounded_json.h"
#include "engine/bundles/little_endian.h"
#include "engine/bundles/utf8_text.h"

namespace orn::engine {

namespace {

// u16 name length + u16 kind + u64 offset + u64 size, with an empty name.
constexpr std::size_t smallestEntry = 2 + 2 + 8 + 8;

// The last test subtracts instead of adding offset and size, which could wrap; the test before it
// keeps the subtraction from going below zero. In a file of 100 bytes, offset 90 with size 10
// passes and size 11 does not.
bool insideFile(uint64_t offset, uint64_t size, uint64_t from, uint64_t fileSize) {
    return offset >= from && offset <= fileSize && size <= fileSize - offset;
}

// On failure out may already hold the items before the bad one, so callers drop it.
bool stringList(const nlohmann::json& value, std::vector<std::string>& out) {
    if (!value.is_array()) return false;
    for (const auto& item : value) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// The data ranges of the entries and the metadata may not share a byte: overlapping
// entries would let a small file stand for many large objects.
bool rangesOverlap(std::vector<std::pair<uint64_t, uint64_t>> ranges) {
    // An empty range holds no byte, yet at 60 it would count as overlapping one from 50 to 70.
    std::erase_if(ranges, [](const auto& r) { return r.second == 0; });
    // Once sorted by offset, comparing neighbours is enough. Ranges 40+10 and 50+5 only touch and
    // pass. The sums cannot wrap, as insideFile has accepted the ranges before they come here.
    std::ranges::sort(ranges);
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].first + ranges[i - 1].second) return true;
    return false;
}

std::optional<AssetBundleIndex> readIndex(const BundleDataSource& source, std::string& why);

}  // namespace

std::optional<AssetBundleIndex> AssetBundleIndex::read(const BundleDataSource& source, std::string& why) {
    // Also on background threads, where an escaping exception would end the process.
    try {
        return readIndex(source, why);
    } catch (const std::bad_alloc&) {
        why = "not enough memory for the entry table";
        return std::nullopt;
    }
}

// Binary search over byName, which must be sorted. lower_bound gives the first name not less than
// the one asked, so equality is tested after. The pointer is valid as long as entries is not
// changed.
const AssetBundleIndex::Entry* AssetBundleIndex::find(std::string_view name) const {
    auto found =
        std::ranges::lower_bound(byName, name, {}, [this](uint32_t i) -> std::string_view { return entries[i].name; });
    return found == byName.end() || entries[*found].name != name ? nullptr : &entries[*found];
}

namespace {

std::optional<AssetBundleIndex> readIndex(const BundleDataSource& source, std::string& why) {
    using Entry = AssetBundleIndex::Entry;
    auto refuse = [&](std::string reason) -> std::optional<AssetBundleIndex> {
        why = std::move(reason);
        return std::nullopt;
    };
    const uint64_t fileSize = source.size();
    std::vector<uint8_t> header;
    std::string readWhy;
    if (fileSize < AssetBundleFormat::headerSize || !source.read(0, AssetBundleFormat::headerSize, header, readWhy))
        return refuse("shorter than a bundle header");
    // The fields take 4 + 4 + 4 + 4 + 8 + 8 = 32 bytes, the whole header, so the reads below need
    // no check of their own.
    LittleEndianReader reader(header);
    std::string magic;
    uint32_t version = 0, count = 0, tableSize = 0;
    uint64_t metadataOffset = 0, metadataSize = 0;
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
    // fileSize is at least headerSize here, so the subtraction cannot wrap.
    if (tableSize > fileSize - AssetBundleFormat::headerSize)
        return refuse("the entry table passes the end of the file");
    if (tableSize > AssetBundleFormat::maxTableSize)
        return refuse(fmt::format("the entry table of {} bytes is over the limit", tableSize));
    // Bounds the count by the table before the reserve below: at 20 bytes for the smallest entry,
    // a table of 100 bytes can hold 5.
    if (count > tableSize / smallestEntry) return refuse("more entries than the entry table can hold");
    if (count > AssetBundleFormat::maxEntryCount)
        return refuse(fmt::format("{} entries are over the limit of {}", count, AssetBundleFormat::maxEntryCount));

    std::vector<uint8_t> table;
    if (!source.read(AssetBundleFormat::headerSize, tableSize, table, readWhy))
        return refuse("the entry table cannot be read: " + readWhy);
    // Entry data and metadata must start here or later, which keeps them off the header and the
    // table.
    const uint64_t dataStart = AssetBundleFormat::headerSize + uint64_t{tableSize};
    LittleEndianReader entries(table);
    AssetBundleIndex index;
    index.entries.reserve(count);
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t nameLength = 0;
        Entry entry;
        if (!entries.read(nameLength) || !entries.readString(nameLength, entry.name) || !entries.read(entry.kind) ||
            !entries.read(entry.offset) || !entries.read(entry.size))
            return refuse(fmt::format("entry {} is cut off", i));
        if (entry.name.empty()) return refuse(fmt::format("entry {} has no name", i));
        if (!isUtf8(entry.name)) return refuse(fmt::format("the name of entry {} is not UTF-8", i));
        if (!insideFile(entry.offset, entry.size, dataStart, fileSize))
            return refuse(fmt::format("the data of '{}' lies outside the file", entry.name));
        if (entry.size > AssetBundleFormat::maxEntrySize)
            return refuse(fmt::format("'{}' has {} bytes, over the limit of {}", entry.name, entry.size,
                                      AssetBundleFormat::maxEntrySize));
        ranges.emplace_back(entry.offset, entry.size);
        index.entries.push_back(std::move(entry));
    }
    // Leftover bytes mean the count and the table size disagree.
    if (entries.remaining() != 0) return refuse("the entry table is longer than its entries");
    index.byName.resize(index.entries.size());
    // byName starts as 0, 1, 2 and so on and is then sorted by name: entries b, a, c give 1, 0, 2.
    for (uint32_t i = 0; i < index.byName.size(); ++i) index.byName[i] = i;
    const auto nameOf = [&index](uint32_t i) -> std::string_view { return index.entries[i].name; };
    std::ranges::sort(index.byName, {}, nameOf);
    // Equal names are neighbours after the sort, and a name must lead to one entry.
    if (auto twice = std::ranges::adjacent_find(index.byName, {}, nameOf); twice != index.byName.end())
        return refuse(fmt::format("two entries are named '{}'", nameOf(*twice)));
    // A size of zero means no metadata; its offset is then ignored.
    if (metadataSize == 0) {
        if (rangesOverlap(std::move(ranges))) return refuse("the data of two entries overlap");
        return index;
    }
    if (!insideFile(metadataOffset, metadataSize, dataStart, fileSize))
        return refuse("the metadata lies outside the file");
    if (metadataSize > AssetBundleFormat::maxMetadataSize)
        return refuse(fmt::format("the metadata of {} bytes is over the limit of {}", metadataSize,
                                  AssetBundleFormat::maxMetadataSize));
    ranges.emplace_back(metadataOffset, metadataSize);
    if (rangesOverlap(std::move(ranges))) return refuse("the data of two entries or the metadata overlap");

    std::vector<uint8_t> bytes;
    if (!source.read(metadataOffset, metadataSize, bytes, readWhy))
        return refuse("the metadata cannot be read: " + readWhy);
    std::string jsonWhy;
    auto metadata =
        parseBoundedJson(bytes, AssetBundleFormat::maxMetadataSize, AssetBundleFormat::maxJsonDepth, jsonWhy);
    if (!metadata) return refuse("the metadata is not valid: " + jsonWhy);
    if (!metadata->is_object()) return refuse("the metadata is not a JSON object");
    if (auto found = metadata->find("dependencies");
        found != metadata->end() && !stringList(*found, index.dependencies))
        return refuse("the metadata's dependencies are not a list of names");
    if (auto found = metadata->find("subObjects"); found != metadata->end()) {
        if (!found->is_object()) return refuse("the metadata's subObjects are not an object");
        for (const auto& [parent, children] : found->items()) {
            std::vector<std::string> names;
            if (!stringList(children, names)) return refuse("the metadata's subObjects are not lists of names");
            // Every child name has to be found in this bundle, so that a later load with
            // sub-objects can resolve each one.
            for (const std::string& name : names)
                if (!index.find(name) || !index.find(parent))
                    return refuse(fmt::format("the metadata names a sub-object '{}' that is not in the bundle", name));
            index.subObjects.emplace(parent, std::move(names));
        }
    }
    return index;
}

}  // namespace

// Runs the given bytes through the same read as a bundle from memory. A refusal is an expected
// outcome, so the result is dropped and 0 returned either way.
int fuzzAssetBundleIndex(const uint8_t* data, std::size_t size) {
    auto source = BundleDataSource::fromMemory(std::vector<uint8_t>(data, data + size));
    std::string why;
    AssetBundleIndex::read(*source, why);
    return 0;
}

}  // namespace orn::engine
