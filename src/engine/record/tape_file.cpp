/*
 * Writes the records of a run to a tape file and reads such a file back whole, refusing it at the
 * first fault. On the way out TapeWriter::write checks the bounds, encodeRecord lays out one
 * record with its checksum, and the first failure sticks in error_ until the next open. On the way
 * in readTapeFile loads the file and parseTape walks it record by record, using the same
 * recordChecksum as the encoder.
 */
#include "engine/record/tape_file.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

namespace orn::engine::record {

namespace {

// Shifts the bytes out lowest first, so the file's order does not depend on the host: 0x01020304
// becomes 04 03 02 01.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Needs four bytes from `at` on and does not check for them; parseTape tests what is left first.
// The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher bits.
uint32_t getU32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return v;
}

// The checksum covers what follows the length: kind, frame and payload.
uint32_t recordChecksum(std::string_view encoded) { return crc32(encoded.substr(4, encoded.size() - 8)); }

}  // namespace

// Inverts on entry and on exit, so a finished sum can be passed back as `crc` to go on: crc32(b,
// crc32(a)) equals the sum of a and b joined.
uint32_t crc32(std::string_view bytes, uint32_t crc) {
    // Each entry holds the result of eight bitwise steps for one byte value, so the loop below can
    // take a whole byte at a time. Built once, on the first call.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (char b : bytes) crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string kindName(Kind kind) {
    switch (kind) {
        case Kind::Session:
            return "session header";
        case Kind::Clock:
            return "clock reading";
        case Kind::Seed:
            return "generator seed";
        case Kind::Keys:
            return "key events";
        case Kind::Touches:
            return "touch events";
        case Kind::Console:
            return "console line";
        case Kind::SocketConnect:
            return "socket connect";
        case Kind::SocketConnected:
            return "socket state reading";
        case Kind::SocketEvent:
            return "socket connection report";
        case Kind::SocketReceive:
            return "received socket messages";
        case Kind::SocketSend:
            return "sent socket message";
        case Kind::HttpRequest:
            return "HTTP request";
        case Kind::HttpResponse:
            return "HTTP response";
        case Kind::Microphone:
            return "microphone samples";
        case Kind::PlatformMessage:
            return "platform message";
        case Kind::Download:
            return "download state";
        case Kind::Environment:
            return "environment variable reading";
        case Kind::DownloadRequest:
            return "download request";
        case Kind::DownloadBusy:
            return "download state reading";
        case Kind::Unpack:
            return "unpack progress";
        case Kind::End:
            return "end record";
    }
    // Reached by a number outside the enum: parseTape casts the kind byte without checking it, so
    // an unknown kind can turn up in a record.
    return fmt::format("kind {}", static_cast<int>(kind));
}

std::string encodeRecord(const Record& record) {
    std::string out;
    out.reserve(kRecordOverhead + record.payload.size());
    putU32(out, static_cast<uint32_t>(record.payload.size()));
    out += static_cast<char>(record.kind);
    putU32(out, record.frame);
    out += record.payload;
    // The zero holds the checksum's place, because recordChecksum leaves out four bytes at each
    // end. A payload of 3 bytes gives 16 here, and the sum covers 16 - 8 = 8 of them: kind 1,
    // frame 4, payload 3. The placeholder is then cut off and the real sum written.
    putU32(out, 0);
    const uint32_t sum = recordChecksum(out);
    out.resize(out.size() - 4);
    putU32(out, sum);
    return out;
}

TapeWriter::~TapeWriter() { close(); }

bool TapeWriter::open(const std::string& path, std::string& error) {
    close();
    error_.clear();
    written_ = 0;
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = fmt::format("cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    std::string header(kTapeMagic);
    header += static_cast<char>(kTapeVersion & 0xFF);
    header += static_cast<char>(kTapeVersion >> 8);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
        error = fmt::format("cannot write {}: {}", path, std::strerror(errno));
        close();
        return false;
    }
    written_ = header.size();
    return true;
}

bool TapeWriter::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
}

bool TapeWriter::write(const Record& record) {
    if (!file_) return fail("the tape is not open");
    if (!error_.empty()) return false;
    // Checked before encoding, which casts the size to 32 bits. parseTape enforces the same limit,
    // so a record accepted here is not refused for its length when read back.
    if (record.payload.size() > kMaxPayload)
        return fail(fmt::format("a {} of {} bytes is larger than a record may be ({} bytes)", kindName(record.kind),
                                record.payload.size(), kMaxPayload));
    const std::string bytes = encodeRecord(record);
    if (written_ + bytes.size() > kMaxTapeBytes)
        return fail(fmt::format("{} would pass the largest tape ({} bytes)", path_, kMaxTapeBytes));
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return fail(fmt::format("cannot write {}: {}", path_, std::strerror(errno)));
    written_ += bytes.size();
    return true;
}

void TapeWriter::flush() {
    if (file_ && std::fflush(file_) != 0) fail(fmt::format("cannot write {}: {}", path_, std::strerror(errno)));
}

// fwrite may only have filled a buffer, so a full disk can first show in the flush or in fclose.
// The answer covers earlier failures too, and a second call just repeats it.
bool TapeWriter::close() {
    if (!file_) return error_.empty();
    flush();
    if (std::fclose(file_) != 0) fail(fmt::format("cannot write {}: {}", path_, std::strerror(errno)));
    file_ = nullptr;
    return error_.empty();
}

// Each check makes the next step possible: room for an empty record before the length is read, a
// bounded length before it is used, the whole record before its checksum is computed. A tape that
// fails partway yields no records at all. A successful result starts with Session and ends with
// its only End, which is what InputTape's session() and end() count on.
std::optional<std::vector<Record>> parseTape(std::string_view bytes, std::string& error) {
    if (bytes.size() < kTapeHeaderSize || bytes.substr(0, kTapeMagic.size()) != kTapeMagic) {
        error = "not a recorded run (no ORNTAPE header at offset 0)";
        return std::nullopt;
    }
    const uint16_t version = uint16_t(static_cast<uint8_t>(bytes[8]) | (static_cast<uint8_t>(bytes[9]) << 8));
    if (version != kTapeVersion) {
        error = fmt::format("tape version {} at offset 8: this orn reads version {}", version, kTapeVersion);
        return std::nullopt;
    }
    std::vector<Record> records;
    size_t at = kTapeHeaderSize;
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        if (left < kRecordOverhead) {
            error = fmt::format("truncated record at offset {}: {} bytes left, a record needs at least {}", at, left,
                                kRecordOverhead);
            return std::nullopt;
        }
        const uint32_t length = getU32(bytes, at);
        if (length > kMaxPayload) {
            error = fmt::format("damaged record at offset {}: a length of {} bytes is more than a record may hold", at,
                                length);
            return std::nullopt;
        }
        if (left < kRecordOverhead + length) {
            error = fmt::format("truncated record at offset {}: it needs {} bytes, {} are left", at,
                                kRecordOverhead + length, left);
            return std::nullopt;
        }
        const std::string_view encoded = bytes.substr(at, kRecordOverhead + length);
        if (getU32(encoded, encoded.size() - 4) != recordChecksum(encoded)) {
            error = fmt::format("damaged record at offset {}: its checksum does not match", at);
            return std::nullopt;
        }
        Record record;
        // The length fills bytes 0 to 3, so the kind is at 4, the frame at 5 to 8 and the payload
        // from 9 on.
        record.kind = static_cast<Kind>(static_cast<uint8_t>(encoded[4]));
        record.frame = getU32(encoded, 5);
        record.payload = std::string(encoded.substr(9, length));
        if (records.empty() && record.kind != Kind::Session) {
            error = fmt::format("damaged tape at offset {}: it must begin with its session header, not a {}", at,
                                kindName(record.kind));
            return std::nullopt;
        }
        if (!records.empty() && records.back().kind == Kind::End) {
            error = fmt::format("damaged tape at offset {}: a record follows the end record", at);
            return std::nullopt;
        }
        records.push_back(std::move(record));
        at += encoded.size();
    }
    // Also catches a tape of nothing but its header, for which the loop never runs.
    if (records.empty() || records.back().kind != Kind::End) {
        error = fmt::format(
            "truncated tape at offset {}: the recording ends without its end record (was it cut short?)", at);
        return std::nullopt;
    }
    return records;
}

std::optional<std::vector<Record>> readTapeFile(const std::string& path, std::string& error) {
    // Opened at its end so that tellg gives the size, which is held against the bound before the
    // buffer is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = fmt::format("cannot read {}: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    const auto size = static_cast<uint64_t>(in.tellg());
    if (size > kMaxTapeBytes) {
        error = fmt::format("{} is {} bytes, more than a tape may be ({} bytes)", path, size, kMaxTapeBytes);
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = fmt::format("cannot read {}", path);
        return std::nullopt;
    }
    auto records = parseTape(bytes, error);
    if (!records) error = path + ": " + error;
    return records;
}

int fuzzTapeFile(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto records = parseTape(bytes, error);
    if (!records) return 0;
    // The header can be taken from the input because parseTape has already matched its magic and
    // version; the comparison is then about encodeRecord. A mismatch aborts, which a fuzzer
    // reports as a crash.
    std::string again(bytes.substr(0, kTapeHeaderSize));
    for (const Record& r : *records) again += encodeRecord(r);
    if (again != bytes) std::abort();
    return 0;
}

}  // namespace orn::engine::record
