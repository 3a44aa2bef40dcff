#pragma once
// The file a recorded run is kept in (docs/replay_format.md): the magic "ORNTAPE\n", a
// 16-bit version, then records, each its payload's length (u32), its kind (u8), the frame
// it belongs to (u32), the payload and a CRC-32 of kind, frame and payload. Every number
// is little-endian. Lengths are bounded, so a damaged length cannot make the reader
// allocate without limit, and a damaged or cut-short record is refused with its offset.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orn::engine::record {

inline constexpr std::string_view kTapeMagic{"ORNTAPE\n"};
inline constexpr uint16_t kTapeVersion = 1;
inline constexpr size_t kTapeHeaderSize = kTapeMagic.size() + 2;
inline constexpr size_t kRecordOverhead = 4 + 1 + 4 + 4;  // length, kind, frame, checksum
// The largest payload: an HTTP answer may be 64 MiB; the rest is room for its fields.
inline constexpr uint32_t kMaxPayload = (64u << 20) + 4096;
inline constexpr uint64_t kMaxTapeBytes = uint64_t(1) << 30;

// What a record holds. The numbers are part of the file format: never renumber one.
enum class Kind : uint8_t {
    Session = 1,           // the run's options, first record: "name=value" lines
    Clock = 2,             // a wall-clock reading: f64 seconds or i64 ticks
    Seed = 3,              // a seed drawn from the OS: u32
    Keys = 4,              // the key events a frame latched: count, then (u32 key, u8 down)
    Touches = 5,           // the touch events waiting at a frame's latch: count, then (i32, f32, f32, u8)
    Console = 6,           // one console line: string
    SocketConnect = 7,     // the scripts connected: string "ip:port"
    SocketConnected = 8,   // a reading of the connection state: u8
    SocketEvent = 9,       // a connection report: u8 (1 ok, 2 error, 3 lost), string error text
    SocketReceive = 10,    // the frames one delivery handed to the scripts: count, then strings
    SocketSend = 11,       // one message sent: string of its bytes
    HttpRequest = 12,      // a web request sent: string method, string url, string body
    HttpResponse = 13,     // its answer: u32 request number, string error, string body
    Microphone = 14,       // samples the microphone gave: f32 each
    PlatformMessage = 15,  // the platform side's messages a frame delivers: count, then (object, method, text)
    Download = 16,         // a download's state in a frame (docs/replay_format.md)
    Environment = 17,      // an environment variable's reading: "1" and the value, or "0" when unset
    DownloadRequest = 18,  // a download started: string url, string file, u8 resumed
    DownloadBusy = 19,     // a reading of whether a download was under way as one started: u32 0 or 1
    Unpack = 20,           // an unpack job's view in a frame: u8 state, f64 done, f64 total
    End = 255,             // the last record: u32 frames run, i32 exit code
};

// A readable name of a kind, for messages ("HTTP response", "kind 77").
std::string kindName(Kind kind);

struct Record {
    Kind kind = Kind::End;
    uint32_t frame = 0;
    std::string payload;
};

// Appends records to a new tape file; every write is checked.
class TapeWriter {
public:
    TapeWriter() = default;
    ~TapeWriter();
    TapeWriter(const TapeWriter&) = delete;
    TapeWriter& operator=(const TapeWriter&) = delete;

    // Creates (or replaces) `path` and writes the file header; false with `error` set.
    bool open(const std::string& path, std::string& error);
    // False (and `error()` set) once a write failed or the bound would be passed; every
    // later write is refused too, so a tape is never silently left with a hole.
    bool write(const Record& record);
    void flush();
    // Flushes and closes; false when something could not be written.
    bool close();
    const std::string& error() const { return error_; }
    uint64_t bytesWritten() const { return written_; }

private:
    bool fail(const std::string& why);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    uint64_t written_ = 0;
};

// The records of a whole tape in `bytes`; nullopt with `error` naming the offset of the
// first fault (a wrong magic or version, a length out of bounds, a bad checksum, a record
// cut short, no end record).
std::optional<std::vector<Record>> parseTape(std::string_view bytes, std::string& error);
// The same for a file (at most kMaxTapeBytes).
std::optional<std::vector<Record>> readTapeFile(const std::string& path, std::string& error);

// The bytes of one record as the file holds them.
std::string encodeRecord(const Record& record);

// The fuzzing entry: any bytes are parsed without harm, and what parses encodes back into
// the same bytes.
int fuzzTapeFile(const uint8_t* data, size_t size);

// CRC-32 (the IEEE polynomial, as zip and PNG use it).
uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace orn::engine::record
