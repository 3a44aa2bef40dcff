#pragma once
// The version record that opens a package file: "OPKG", then maj and min as signed 32-bit
// little-endian numbers (12 bytes in all).

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "engine/host_object.h"

namespace orn {

class OrnAssetsPackageFileHeader : public HostObject {
public:
    static constexpr char magic[4] = {'O', 'P', 'K', 'G'};
    static constexpr std::size_t recordSize = 12;

    // Throws when the stream fails.
    static void Serialize(std::ostream& stream, const OrnAssetsPackageFileHeader& header);
    // nullptr when the stream does not hold the record.
    static std::shared_ptr<OrnAssetsPackageFileHeader> DeSerialize(std::istream& stream);

    int32_t maj = 1;
    int32_t min = 0;
};

}  // namespace orn
