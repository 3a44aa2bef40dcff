/*
 * Collects named entries, dependencies and sub-object links in memory, then lays them out as one
 * bundle: header, entry table, optional JSON metadata, entry data. The add calls only record;
 * bytes() computes the whole layout afresh from what was recorded, and write() stores that result
 * through a temporary file. Entries keep the order in which they were added, both in the table and
 * in the data.
 */
#include "engine/bundles/asset_bundle_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/bundles/little_endian.h"
#include "engine/guid.h"
#include "engine/log.h"

namespace orn::engine {

namespace {

// write() may store fewer bytes than asked, so the loop goes on from where the last call stopped.
// An interrupted call is repeated; a result of zero counts as failure, which keeps the loop from
// spinning.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AssetBundleWriter::add(std::string name, AssetKind kind, std::vector<uint8_t> bytes) {
    if (name.empty() || name.size() > AssetBundleFormat::maxNameLength) {
        Log::error(
            fmt::format("AssetBundleWriter: an asset name must have 1 to {} bytes", AssetBundleFormat::maxNameLength));
        return false;
    }
    // The set takes a copy, so name is still whole for the message and for the move into entries_.
    // A refused entry leaves the writer as it was.
    if (!names_.insert(name).second) {
        Log::error(fmt::format("AssetBundleWriter: '{}' was already added", name));
        return false;
    }
    entries_.push_back({std::move(name), kind, std::move(bytes)});
    return true;
}

bool AssetBundleWriter::addText(std::string name, std::string_view text) {
    return add(std::move(name), AssetKind::Text, std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetBundleWriter::addDependency(std::string bundleName) { dependencies_.push_back(std::move(bundleName)); }

// Children keep the order of the calls, and a link may be recorded before the entries it names are
// added.
void AssetBundleWriter::addSubObject(const std::string& parent, std::string child) {
    subObjects_[parent].push_back(std::move(child));
}

std::vector<uint8_t> AssetBundleWriter::bytes() const {
    std::vector<uint8_t> table;
    uint64_t tableSize = 0;
    // Must equal what the table loop below appends: name length, name, kind, offset, size. An
    // entry named "ui" takes 2 + 2 + 2 + 8 + 8 = 22 bytes. Every later offset rests on this sum.
    for (const Entry& entry : entries_) tableSize += 2 + entry.name.size() + 2 + 8 + 8;
    // No metadata at all when there is nothing to say, as the first writers did.
    nlohmann::json fields = nlohmann::json::object();
    if (!dependencies_.empty()) fields["dependencies"] = dependencies_;
    if (!subObjects_.empty()) fields["subObjects"] = subObjects_;
    // dump() throws on text that is not UTF-8, so dependency and sub-object names must be valid
    // UTF-8. Entry names go into the table as raw bytes.
    const std::string metadata = fields.empty() ? std::string() : fields.dump();
    const uint64_t metadataOffset = AssetBundleFormat::headerSize + tableSize;
    uint64_t dataOffset = metadataOffset + metadata.size();
    for (const Entry& entry : entries_) {
        appendLittleEndian(table, static_cast<uint16_t>(entry.name.size()));
        table.insert(table.end(), entry.name.begin(), entry.name.end());
        appendLittleEndian(table, static_cast<uint16_t>(entry.kind));
        // Offsets count from the start of the file. If the first entry has 10 bytes, the second
        // one's offset is 10 higher, with no padding between them.
        appendLittleEndian(table, dataOffset);
        appendLittleEndian(table, static_cast<uint64_t>(entry.bytes.size()));
        dataOffset += entry.bytes.size();
    }

    // From one pointer: with AddressSanitizer, clang may give begin() and end() of a constexpr
    // string_view two different copies of its literal.
    const char* magic = AssetBundleFormat::magic.data();
    std::vector<uint8_t> file(magic, magic + AssetBundleFormat::magic.size());
    appendLittleEndian(file, AssetBundleFormat::version);
    appendLittleEndian(file, static_cast<uint32_t>(entries_.size()));
    appendLittleEndian(file, static_cast<uint32_t>(tableSize));
    appendLittleEndian(file, metadata.empty() ? uint64_t{0} : metadataOffset);
    appendLittleEndian(file, static_cast<uint64_t>(metadata.size()));
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), metadata.begin(), metadata.end());
    for (const Entry& entry : entries_) file.insert(file.end(), entry.bytes.begin(), entry.bytes.end());
    return file;
}

bool AssetBundleWriter::write(const std::string& path) const {
    const std::string temporary = path + ".tmp-" + Guid::newGuid().toString();
    auto fail = [&](std::string_view what) {
        // Logged before the unlink, which could overwrite errno.
        Log::error(fmt::format("AssetBundleWriter: {} '{}': {}", what, path, std::strerror(errno)));
        ::unlink(temporary.c_str());
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file for");
    const bool stored = writeAll(fd, bytes()) && ::fsync(fd) == 0;
    // close() comes first in the condition so that the descriptor is released even when storing
    // failed. The rename below waits for the flush, so path never names data that was not yet
    // synced.
    if (::close(fd) != 0 || !stored) return fail("cannot write");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot rename the temporary file to");
    return true;
}

}  // namespace orn::engine
