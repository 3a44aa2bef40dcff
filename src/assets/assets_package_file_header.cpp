/*
 * Reads and writes the fixed-size record at the start of a package, with both directions working
 * lowest byte first so the file does not depend on the host's byte order.
 */
#include "assets/assets_package_file_header.h"

#include <algorithm>
#include <stdexcept>

namespace orn {

namespace {

void put32(std::ostream& stream, int32_t value) {
    for (int i = 0; i < 4; ++i) stream.put(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
}

int32_t get32(const unsigned char* bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[i]) << (8 * i);
    return static_cast<int32_t>(value);
}

}  // namespace

void OrnAssetsPackageFileHeader::Serialize(std::ostream& stream, const OrnAssetsPackageFileHeader& header) {
    stream.write(magic, sizeof magic);
    put32(stream, header.maj);
    put32(stream, header.min);
    // One test is enough, since a failed stream stays failed through later writes.
    if (!stream) throw std::runtime_error("the package header cannot be written");
}

std::shared_ptr<OrnAssetsPackageFileHeader> OrnAssetsPackageFileHeader::DeSerialize(std::istream& stream) {
    unsigned char bytes[recordSize];
    stream.read(reinterpret_cast<char*>(bytes), recordSize);
    // The count is tested first because a short read leaves the rest of bytes uninitialised.
    if (stream.gcount() != static_cast<std::streamsize>(recordSize) || !std::equal(magic, magic + 4, bytes))
        return nullptr;
    auto header = std::make_shared<OrnAssetsPackageFileHeader>();
    header->maj = get32(bytes + 4);
    header->min = get32(bytes + 8);
    return header;
}

}  // namespace orn
