#pragma once
// The module through which scripts talk to the game server. It owns one socket, frames the
// byte strings scripts send (optionally with a 16-bit check id), queues every received
// frame as a pooled message on the I/O thread, and once a frame, on the main thread, hands
// the queued messages to the script global "OnNetworkReceived" and the connection events
// to its table's "onConnectError", "onConnectOK" and "onConnectLost".

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/module.h"
#include "net/network_tape.h"
#include "net/received_batch.h"
#include "net/socket.h"
#include "script/bytes_function.h"
#include "script/pseudo_random.h"

namespace orn {

class OrnNetwork : public OrnModule {
public:
    using DecodeDelegate = std::function<void(IOrnMessage& message)>;

    OrnNetwork();
    ~OrnNetwork() override;

    void connectServer(const std::string& ip, int32_t port);
    // Closes a live connection first; a connect still pending is superseded by the socket.
    void reConnectServer();
    bool isConnected() const;
    // Frames `msg` ([prefix][check id when mUseRandomHead][msg]) and sends it; dropped when
    // not connected. A message the 2-byte prefix cannot announce throws std::runtime_error.
    void send(std::span<const uint8_t> msg);
    void disconnectServer();
    void closeNet();
    void closeNagle();
    void messageUseIntSize();
    void SetCheckIdSeed(uint64_t seed) { mRandom.setSeed(seed); }
    // The generator's next value, 0 to 65534; each read consumes one.
    uint16_t NextCheckID() { return static_cast<uint16_t>(mRandom.Next(0xffff)); }
    // Registers a creator for a message id (write-only: nothing dispatches through it).
    static void sBindMessage(uint16_t msgType, DecodeDelegate create);
    static bool hasBoundMessage(uint16_t msgType) { return mDecodeFunctionMap.contains(msgType); }

    void onUpdate(float dtTime, float unscaleDtTime) override;
    void onReset() override;
    void onUnregister() override;

    // The text of the last connect or receive error, or of why the server's end went away.
    std::string errorMessage() const;
    void setErrorMessage(const std::string& text);
    // Messages waiting for the next frame.
    size_t queuedMessages() const;

    std::string mIP;
    int32_t mPort = 0;
    // Set on the I/O thread, consumed by the per-frame step.
    std::atomic<bool> mIsError{false};
    std::atomic<bool> mIsConnectOK{false};
    // Set on the I/O thread when the server closed or reset the connection.
    std::atomic<bool> mIsConnectLost{false};
    bool mUseRandomHead = false;

private:
    using BatchPtr = std::unique_ptr<OrnReceivedBatch>;

    void resetData();
    // Closes the socket, forgets it and installs a fresh one with the same bindings.
    void replaceSocket();
    // I/O thread: one complete frame's message, staged; publishReceived() queues the
    // receive's batch under one lock and takes a spare one for the next receive.
    void onReceivedFromServer(std::span<const uint8_t> body);
    void publishReceived();
    // Hands every queued message to the received function (the one place received
    // messages reach the scripts), then the emptied batches back to the spares.
    void deliverQueued();
    void deliver(size_t count, const OrnBytesFunction::BytesAt& bytesAt);
    // A connection report the I/O thread flagged (or, replaying, the recording gives).
    bool reported(network_tape::Report report, std::atomic<bool>& flag);
    void learnReceivedFunction();

    std::shared_ptr<OrnNetwork_Socket> mSocket;
    bool mUseNagle = false;
    static inline std::map<uint16_t, DecodeDelegate> mDecodeFunctionMap;
    OrnBytesFunction mSocketReceivedFunction;
    // Until the first connection report the received function is unknown: messages wait.
    bool mReceiverLearned = false;
    mutable std::mutex mQueueLock;  // guards mMsgQueue, mSpareBatches and mErrorMsg
    // Oldest first. The main thread swaps it with mDelivering, so both keep their storage.
    std::vector<BatchPtr> mMsgQueue;
    std::atomic<size_t> mQueued{0};  // the messages in mMsgQueue, read without the lock
    std::vector<BatchPtr> mDelivering;
    bool mInDelivery = false;
    // Delivered batches, emptied, for the I/O thread to fill again.
    std::vector<BatchPtr> mSpareBatches;
    // The I/O thread's messages of the current receive.
    BatchPtr mStaged = std::make_unique<OrnReceivedBatch>();
    std::string mErrorMsg;
    // A send while not connected is logged once until the next connection.
    bool mUnconnectedSendLogged = false;
    OrnPseudoRandom mRandom;
};

}  // namespace orn
