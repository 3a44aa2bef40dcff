/*
 * Reads and writes the record in front of an asset payload, and turns stored payload bytes into
 * plain ones. Both DeSerialize overloads wrap their source in a small input type and share the
 * template readRecord, whose field order must match the stream form of Serialize byte for byte.
 * getData tries the owning packager first and then a loose file, where the first successful parse
 * stores the payload's position so that later calls can seek straight to it. A damaged record
 * surfaces as AssetsHeaderError, which getData catches and logs.
 */
#include "assets/assets_file_header.h"

#include <algorithm>
#include <sstream>

#include "assets/assets_packager.h"
#include "assets/entry_name.h"
#include "core/config.h"
#include "core/log.h"
#include "core/path.h"
#include "core/whole_file.h"

namespace orn {

// Its length sets how many leading bytes are scrambled, and payloadFrom repeats that 30 as a
// literal, so the two must change together; a changed key leaves existing files undecodable.
const std::array<uint8_t, 30> OrnAssetsFileHeader::key = {0x5A, 0x17, 0xC3, 0x88, 0x2E, 0x91, 0x4F, 0xD6, 0x0B, 0x73,
                                                          0xE4, 0x39, 0xA2, 0x6D, 0x15, 0xBE, 0x80, 0x47, 0xF9, 0x2C,
                                                          0x63, 0xDA, 0x1E, 0x95, 0x58, 0xC7, 0x34, 0xAB, 0x06, 0x7F};

namespace {

// The bytes a record is read from: a stream, or bytes in memory read in place.
class StreamInput {
public:
    explicit StreamInput(std::istream& stream) : stream_(stream) {}
    std::size_t read(char* into, std::size_t count) {
        stream_.read(into, static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(stream_.gcount());
    }
    // What is left, so lengths can be checked before anything is allocated.
    uint64_t remaining() {
        const auto here = stream_.tellg();
        // tellg gives -1 on a failed or unseekable stream; reporting 0 makes every non-empty
        // string be refused.
        if (here < 0) return 0;
        stream_.seekg(0, std::ios::end);
        const auto end = stream_.tellg();
        stream_.seekg(here);
        return end > here ? static_cast<uint64_t>(end - here) : 0;
    }

private:
    std::istream& stream_;
};

class SpanInput {
public:
    explicit SpanInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(char* into, std::size_t count) {
        // at_ never passes the end, so the subtraction cannot wrap and a request beyond the data
        // is cut to what is left.
        count = std::min(count, bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, count, reinterpret_cast<uint8_t*>(into));
        at_ += count;
        return count;
    }
    uint64_t remaining() const { return bytes_.size() - at_; }
    std::size_t position() const { return at_; }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

template <class Input>
void readExactly(Input& input, char* into, std::size_t count, const char* what) {
    if (input.read(into, count) != count)
        throw AssetsHeaderError(std::string("the header record ends inside its ") + what);
}

template <class T, class Input>
T readLittleEndian(Input& input, const char* what) {
    uint8_t bytes[sizeof(T)];
    readExactly(input, reinterpret_cast<char*>(bytes), sizeof(T), what);
    std::make_unsigned_t<T> value = 0;
    // Lowest byte first, whatever the host's order: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300.
    // Each byte is widened before the shift, or the upper half of a 64-bit value would be lost.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::make_unsigned_t<T>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

// The length comes in groups of seven bits, lowest first, and a set top bit says another byte
// follows: AC 02 gives 0x2C + (2 << 7) = 300.
template <class Input>
std::string readString(Input& input, const char* what) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        if (i == 5) throw AssetsHeaderError(std::string("the length of the ") + what + " has more than five bytes");
        const auto byte = readLittleEndian<uint8_t>(input, what);
        length |= uint32_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) break;
    }
    if (length > uint32_t{INT32_MAX} || length > input.remaining())
        throw AssetsHeaderError(std::string("the ") + what + " of " + std::to_string(length) +
                                " bytes runs past the data");
    std::string text(length, '\0');
    readExactly(input, text.data(), length, what);
    return text;
}

template <class Input>
std::shared_ptr<OrnAssetsFileHeader> readRecord(Input& input) {
    std::array<uint8_t, 4> signature{};
    readExactly(input, reinterpret_cast<char*>(signature.data()), signature.size(), "signature");
    // nullptr tells a file without a record from a damaged one, which throws; a source shorter
    // than the signature counts as damaged.
    if (signature != OrnAssetsFileHeader::_headcode) return nullptr;
    auto header = std::make_shared<OrnAssetsFileHeader>();
    header->fileName = readString(input, "file name");
    header->fileType = readString(input, "file type");
    header->fileSize = readLittleEndian<int64_t>(input, "file size");
    header->mainAssetName = readString(input, "main asset name");
    const auto count = readLittleEndian<int32_t>(input, "dependency count");
    // Zero and negative counts both leave depends unset, so an empty list written by Serialize
    // reads back as nullopt.
    if (count <= 0) return header;
    // Each dependency takes at least its one-byte length.
    if (static_cast<uint64_t>(count) > input.remaining())
        throw AssetsHeaderError("the dependency count " + std::to_string(count) + " runs past the data");
    header->depends.emplace();
    header->depends->reserve(count);
    for (int32_t i = 0; i < count; ++i) header->depends->push_back(readString(input, "dependency"));
    return header;
}

template <class T>
void writeLittleEndian(std::ostream& stream, T value) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) stream.put(static_cast<char>(bits >> (8 * i)));
}

void writeString(std::ostream& stream, const std::string& text) {
    auto length = static_cast<uint32_t>(text.size());
    // Runs at least once, so an empty string still gets its length byte 0. A length of 200 becomes
    // C8 01: the low seven bits 0x48 with the top bit set, then 1.
    do {
        uint8_t byte = length & 0x7F;
        length >>= 7;
        if (length) byte |= 0x80;
        stream.put(static_cast<char>(byte));
    } while (length);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

void OrnAssetsFileHeader::Serialize(std::ostream& stream, const OrnAssetsFileHeader& header) {
    stream.write(reinterpret_cast<const char*>(_headcode.data()), _headcode.size());
    writeString(stream, header.fileName);
    writeString(stream, header.fileType);
    writeLittleEndian(stream, header.fileSize);
    writeString(stream, header.mainAssetName);
    const auto& depends = header.depends;
    writeLittleEndian(stream, static_cast<int32_t>(depends ? depends->size() : 0));
    if (depends)
        for (const auto& name : *depends) writeString(stream, name);
    // A stream error sticks, so one test after the flush covers every write above; without the
    // flush a failure could stay hidden in the buffer.
    stream.flush();
    if (!stream) throw std::runtime_error("the header record of '" + header.fileName + "' cannot be written");
}

std::vector<uint8_t> OrnAssetsFileHeader::Serialize(const OrnAssetsFileHeader& header) {
    std::ostringstream out;
    Serialize(out, header);
    const std::string bytes = out.str();
    return {bytes.begin(), bytes.end()};
}

std::shared_ptr<OrnAssetsFileHeader> OrnAssetsFileHeader::DeSerialize(std::istream& stream) {
    StreamInput input(stream);
    return readRecord(input);
}

std::shared_ptr<OrnAssetsFileHeader> OrnAssetsFileHeader::DeSerialize(std::span<const uint8_t> buff,
                                                                      std::size_t* consumed) {
    SpanInput input(buff);
    auto header = readRecord(input);
    // Set for a foreign signature too, where it is 4, but left untouched when readRecord throws.
    if (consumed) *consumed = input.position();
    return header;
}

// Adds modulo 256 and so undoes codeAssets: with a key byte 0x20, a plain 0x10 is stored as 0xF0,
// and 0xF0 + 0x20 = 0x110 is cut back to 0x10. A second run would spoil the data, so a payload
// must pass through exactly once.
std::vector<uint8_t>& OrnAssetsFileHeader::decodeAssets(std::vector<uint8_t>& buff) {
    for (std::size_t i = 0; i < std::min(key.size(), buff.size()); ++i) buff[i] = uint8_t(buff[i] + key[i]);
    return buff;
}

std::vector<uint8_t>& OrnAssetsFileHeader::codeAssets(std::vector<uint8_t>& buff) {
    for (std::size_t i = 0; i < std::min(key.size(), buff.size()); ++i) buff[i] = uint8_t(buff[i] - key[i]);
    return buff;
}

std::vector<uint8_t> OrnAssetsFileHeader::payloadFrom(std::istream& stream) const {
    // The tail past the end of the file stays zero, up to a sane size.
    if (fileSize < 0 || fileSize > maxPayloadSize)
        throw AssetsHeaderError("the payload size " + std::to_string(fileSize) + " of '" + fileName +
                                "' is not allowed");
    std::vector<uint8_t> payload(static_cast<std::size_t>(fileSize), 0);
    // Earlier reads may have run into the end; with the fail flag still set, seekg would not move.
    stream.clear();
    stream.seekg(offset);
    stream.read(reinterpret_cast<char*>(payload.data()), fileSize);
    // Only the bytes read are unscrambled; the missing tail stays zero.
    std::vector<uint8_t> head(payload.begin(), payload.begin() + std::min<std::streamsize>(stream.gcount(), 30));
    // With fileSize 40 and only 12 bytes left in the file, head holds 12 bytes and payload bytes
    // 12 to 39 stay zero; decoding payload itself would add the key to the zeros up to byte 29.
    decodeAssets(head);
    std::copy(head.begin(), head.end(), payload.begin());
    return payload;
}

// Not const: for a loose file it fills in the header's fields from the record. Payloads come back
// plain, while a loose file without a valid record comes back whole, as stored.
std::optional<std::vector<uint8_t>> OrnAssetsFileHeader::getData() {
    std::optional<std::vector<uint8_t>> bytes;
    if (auto owner = packager.lock()) {
        bytes = owner->getFile(offset, fileSize);
        if (bytes) return bytes;
    }
    // The name may come from a downloaded file: it stays below the persistent data path.
    if (!safeEntryName(fileName)) {
        OrnLog::LogError("%%%% 文件错误, 文件名不在数据目录内 :" + fileName, OrnLog::LogType::Assets);
        return std::nullopt;
    }
    const std::string path = OrnPath::persistentDataPath + "/" + fileName;
    bytes = readWholeFile(path);
    if (!bytes || bytes->empty()) {
        if (OrnConfig::isDebugAssets)
            OrnLog::LogError("%%%% 文件错误, 没有数据文件 :" + fileName, OrnLog::LogType::Assets);
        return std::nullopt;
    }
    std::istringstream stream(std::string(bytes->begin(), bytes->end()));
    try {
        // size 0 means no record has been parsed yet; afterwards it holds the record's length and
        // the parse is skipped.
        if (size == 0) {
            if (auto parsed = DeSerialize(stream)) {
                size = offset = static_cast<int64_t>(stream.tellg());
                depends = parsed->depends;
                fileSize = parsed->fileSize;
                fileType = parsed->fileType;
                mainAssetName = parsed->mainAssetName;
            } else {
                OrnLog::LogWarning("尝试加载一个非序列化的资源!! -->" + fileName, OrnLog::LogType::Assets);
            }
        }
        if (size == 0) return bytes;
        return payloadFrom(stream);
    } catch (const AssetsHeaderError& e) {
        OrnLog::LogError(e.what(), OrnLog::LogType::Assets);
        // Back to the unparsed state, so the next call reads the record afresh instead of using a
        // stale position.
        size = offset = 0;
        return bytes;
    }
}

int fuzzAssetsFileHeader(const uint8_t* data, std::size_t size) {
    // Only the header error is swallowed; a bad_alloc or other exception still reaches the fuzzer.
    try {
        OrnAssetsFileHeader::DeSerialize(std::span<const uint8_t>(data, size), nullptr);
    } catch (const AssetsHeaderError&) {}
    return 0;
}

}  // namespace orn
