#pragma once
// The client's one TCP connection to the game server. Connect, receive and send complete
// on the socket's own background I/O thread; received bytes are cut into length-prefixed
// frames there and handed to the received callback one frame at a time. The main thread
// connects, writes into the send stream and sends; it never touches the receive side.
// After disconnect() or closeNet() returns no callback runs for the old connection.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_object.h"
#include "net/byte_stream.h"
#include "net/message_stream.h"

namespace orn {

class OrnNetwork_Socket : public HostObject, public IOrnReadStream, public IOrnWriteStream {
public:
    static constexpr int32_t STREAM_BUFF_LEN = 409600;
    static constexpr int32_t kDefaultMaxFrameSize = 16 * 1024 * 1024;

    using ConnectOKCall = std::function<void()>;
    using DisconnectCall = std::function<void()>;
    // On the I/O thread, once per complete frame: `receiveStream` reads the frame's
    // `msgSize` bytes and stops at its end.
    using ReceivedCall = std::function<void(IOrnReadStream& receiveStream, int32_t msgSize)>;
    // The same, with the frame's bytes in place instead of a stream over them (valid during
    // the call): an owner that copies the bytes out saves a read per field.
    using ReceivedBodyCall = std::function<void(std::span<const uint8_t> body)>;
    using ErrorCall = std::function<void(const std::string& msg)>;
    // On the I/O thread after the frames of one receive were handed over, so that an owner
    // can publish them together.
    using ReceiveDoneCall = std::function<void()>;
    // On the I/O thread when the server closed or reset a live connection, with the reason;
    // never after the client's own disconnect().
    using ClosedCall = std::function<void(const std::string& reason)>;

    OrnNetwork_Socket();
    ~OrnNetwork_Socket() override;
    OrnNetwork_Socket(const OrnNetwork_Socket&) = delete;
    OrnNetwork_Socket& operator=(const OrnNetwork_Socket&) = delete;

    // Binds the callbacks (main thread). The disconnect callback is kept, never called.
    void setCallbacks(ConnectOKCall connectOK, DisconnectCall disconnected, ReceivedCall received, ErrorCall error,
                      ReceiveDoneCall receiveDone = nullptr, ClosedCall closed = nullptr);
    // When set, frames go to `receivedBody` instead of the received callback; setCallbacks()
    // clears it.
    void setReceivedBodyCall(ReceivedBodyCall receivedBody);

    // Starts an asynchronous connect to a numeric IPv4 or IPv6 address. A connect still
    // pending, or a live connection, is closed first and its completions are ignored. A
    // connect not done within sConnectTimeout seconds is abandoned with an error report.
    void connection(const std::string& ip, int32_t port);
    bool isConnected() const;
    // Hands everything in the send stream to one asynchronous send; sends queue up in
    // order, one in flight. Not connected: the bytes stay for a later send. When the bytes
    // waiting (queued and in the stream) would exceed sMaxQueuedSendBytes, the stream's
    // bytes are dropped instead, with one error log and one error report per overflow.
    void needSend();
    // The same; it returns at once, so a server that stops reading cannot stall the caller.
    void onSend();
    // Closes the connection (torn down on the I/O thread); the socket may connect again.
    void disconnect();
    // disconnect(), the I/O thread stopped, the accumulators freed and the callbacks
    // cleared. The object is finished: connection() afterwards is refused.
    void closeNet();

    // Frame prefix width for every socket: 4 (signed) or 2 (unsigned).
    static inline std::atomic<int32_t> MessageLenthTypeLen{4};
    // Seconds a connect may take (read when it starts).
    static constexpr float kDefaultConnectTimeout = 10;
    static inline std::atomic<float> sConnectTimeout{kDefaultConnectTimeout};
    // A longer announced frame drops the connection with an error report.
    static inline std::atomic<int32_t> sMaxFrameSize{kDefaultMaxFrameSize};
    // Bytes a socket keeps waiting for a server that reads slower than the game sends.
    static constexpr int64_t kDefaultMaxQueuedSendBytes = 64 * 1024 * 1024;
    static inline std::atomic<int64_t> sMaxQueuedSendBytes{kDefaultMaxQueuedSendBytes};
    // False: new connections set TCP no-delay.
    bool mUseNagle = false;

    // --- IOrnWriteStream: appends to the send stream (main thread) ---
    using IOrnWriteStream::write;
    void write(float value) override { mSendStream.write(value); }
    void write(int16_t value) override { mSendStream.write(value); }
    void write(uint16_t value) override { mSendStream.write(value); }
    void write(int64_t value) override { mSendStream.write(value); }
    void write(uint64_t value) override { mSendStream.write(value); }
    void write(int32_t value) override { mSendStream.write(value); }
    void write(uint32_t value) override { mSendStream.write(value); }
    void write(std::string_view value) override { mSendStream.write(value); }
    void write(std::span<const uint8_t> data, int32_t length) override { mSendStream.write(data, length); }
    void write(uint8_t value) override { mSendStream.write(value); }
    void write(int8_t value) override { mSendStream.write(value); }
    void write(bool value) override { mSendStream.write(value); }
    // The socket exposes no buffer: empty, length 0.
    const std::vector<uint8_t>& getBuffer() const override;
    int32_t getLength() const override { return 0; }
    // Bytes written and not yet handed to a send.
    size_t pendingSendBytes() const { return mSendStream.contentLength(); }
    // Bytes handed to sends and not yet written.
    size_t queuedSendBytes() const;

    // --- IOrnReadStream: the frame being handled, on the I/O thread inside the received
    // callback; from any other thread, or between frames, an empty stream ---
    float readFloat() override { return reader().readFloat(); }
    double readDouble() override { return reader().readDouble(); }
    int16_t readShort() override { return reader().readShort(); }
    int32_t readInt() override { return reader().readInt(); }
    int64_t readLong() override { return reader().readLong(); }
    std::string readString() override { return reader().readString(); }
    uint8_t readByte() override { return reader().readByte(); }
    int8_t readChar() override { return reader().readChar(); }
    bool readBool() override { return reader().readBool(); }
    uint16_t readUshort() override { return reader().readUshort(); }
    uint32_t readUint() override { return reader().readUint(); }
    uint64_t readUlong() override { return reader().readUlong(); }
    std::vector<uint8_t> read(int32_t count) override { return reader().read(count); }
    void read(std::vector<uint8_t>& buff, int32_t count) override { reader().read(buff, count); }

private:
    struct Link;
    IOrnReadStream& reader();
    // False, with the stream emptied and the overflow reported once, when the waiting bytes
    // would pass the bound.
    bool withinSendBound();

    std::shared_ptr<Link> mLink;
    OrnByteStream mSendStream;
    bool mSendBoundReported = false;
};

}  // namespace orn
