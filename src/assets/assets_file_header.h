#pragma once
// The asset file header record that may open a data file or a package entry, and the
// scramble of the first 30 payload bytes. docs/asset_packages.md gives the byte form.

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host_object.h"

namespace orn {

class OrnAssetsPackager;

// A record that runs past its data, or holds an absurd length or count.
class AssetsHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class OrnAssetsType : int32_t {
    _Assets_None_ = 0,
    _Assets_UI_ = 1,
    _Assets_Scene_ = 2,
    _Assets_Model_ = 3,
    _Assets_Texture_ = 4,
    _Assets_Music_ = 5,
    _Assets_Scripts_ = 6,
};

class OrnAssetsFileHeader : public HostObject {
public:
    // Every member has the value 0, as the files expect.
    enum class FileLocation : int32_t { _Location_Pakager = 0, _Location_APP = 0, _Location_OutSize = 0 };

    static constexpr std::array<uint8_t, 4> _headcode = {0xFF, 0xAB, 0x4A, 0x3F};
    // The payload key: the same for every writer and reader of these files.
    static const std::array<uint8_t, 30> key;
    // A payload larger than this is refused, so a hostile size never becomes an allocation.
    static constexpr int64_t maxPayloadSize = int64_t{256} << 20;

    // Writes the record at the stream's position; throws when the stream fails.
    static void Serialize(std::ostream& stream, const OrnAssetsFileHeader& header);
    static std::vector<uint8_t> Serialize(const OrnAssetsFileHeader& header);
    // nullptr when the signature differs (its 4 bytes stay consumed); throws
    // AssetsHeaderError when the record runs past the data or holds an absurd length.
    static std::shared_ptr<OrnAssetsFileHeader> DeSerialize(std::istream& stream);
    // The same over bytes from their start; `consumed` gets the record's length.
    static std::shared_ptr<OrnAssetsFileHeader> DeSerialize(std::span<const uint8_t> buff, std::size_t* consumed);

    // In place over the first 30 bytes (or fewer); return the same array.
    static std::vector<uint8_t>& decodeAssets(std::vector<uint8_t>& buff);
    static std::vector<uint8_t>& codeAssets(std::vector<uint8_t>& buff);

    // The entry's payload in plain form, from its packager or the loose file under the
    // persistent data path; nullopt (logged) when there is none.
    std::optional<std::vector<uint8_t>> getData();

    std::string fileName;
    std::string fileType;
    int64_t fileSize = 0;
    std::optional<std::vector<std::string>> depends;
    std::string mainAssetName;
    int64_t size = 0;
    FileLocation location = FileLocation::_Location_Pakager;
    int64_t offset = 0;
    // Weak: the packager's table holds its headers, and a header must not keep it alive.
    std::weak_ptr<OrnAssetsPackager> packager;
    std::shared_ptr<OrnAssetsFileHeader> prev;
    std::shared_ptr<OrnAssetsFileHeader> next;
    std::string md5;
    int32_t version = 0;

private:
    std::vector<uint8_t> payloadFrom(std::istream& stream) const;
};

using AssetsFileHeaderPtr = std::shared_ptr<OrnAssetsFileHeader>;

// Parses arbitrary bytes as a header record; 0 whatever they hold. For fuzzers.
int fuzzAssetsFileHeader(const uint8_t* data, std::size_t size);

}  // namespace orn
