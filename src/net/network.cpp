/*
 * Carries messages and connection events between the socket's I/O thread and the scripts on the
 * main thread. Received bodies collect in a staged batch without a lock, are queued together under
 * mQueueLock, and are taken out by onUpdate(), which passes them to the script function.
 * Connection events cross as atomic flags that onUpdate() consumes. Nothing is delivered until the
 * first successful connection report has looked up that function. The network_tape calls note this
 * traffic and can stand in for the live socket during a replay.
 */
#include "net/network.h"

#include <algorithm>
#include <stdexcept>

#include "core/config.h"
#include "core/log.h"
#include "engine/log.h"
#include "engine/record/input_tape.h"
#include "script/scripts.h"

namespace orn {

namespace {
constexpr auto kNet = OrnLog::LogType::Network;
constexpr const char* kReceivedFunction = "OnNetworkReceived";
constexpr const char* kOnConnectOK = "onConnectOK";
constexpr const char* kOnConnectError = "onConnectError";
constexpr const char* kOnConnectLost = "onConnectLost";
constexpr size_t kCheckIdLength = 2;
constexpr size_t kMaxShortPrefix = 0xFFFF;
// Spare batches kept beyond this are freed: a burst the main thread fell behind on leaves
// no backlog of buffers behind.
constexpr size_t kMaxSpareBatches = 8;
}  // namespace

OrnNetwork::OrnNetwork() { resetData(); }

OrnNetwork::~OrnNetwork() {
    if (mSocket) mSocket->closeNet();
}

void OrnNetwork::resetData() {
    if (!mSocket) mSocket = std::make_shared<OrnNetwork_Socket>();
    // The callbacks hold a bare `this`, so the socket has to be closed before this object goes
    // away.
    mSocket->setCallbacks([this] { mIsConnectOK = true; }, [this] { reConnectServer(); }, nullptr,
                          [this](const std::string& msg) {
                              // The text is stored before the flag is raised: reported() clears
                              // the flag first and then reads the text, so it must already be
                              // there.
                              setErrorMessage(msg);
                              mIsError = true;
                          },
                          [this] { publishReceived(); },
                          [this](const std::string& reason) {
                              setErrorMessage(reason);
                              mIsConnectLost = true;
                          });
    mSocket->setReceivedBodyCall([this](std::span<const uint8_t> body) { onReceivedFromServer(body); });
    // Copied to each new socket, so the choice outlives the replacement of the socket it was made
    // on.
    mSocket->mUseNagle = mUseNagle;
    mIsConnectOK = false;
    mIsConnectLost = false;
}

void OrnNetwork::replaceSocket() {
    if (mSocket) mSocket->closeNet();
    // Without this, resetData() would find a socket present and keep the closed one.
    mSocket.reset();
    resetData();
}

void OrnNetwork::connectServer(const std::string& ip, int32_t port) {
    mIP = ip;
    mPort = port;
    reConnectServer();
}

bool OrnNetwork::isConnected() const {
    // Changed by the I/O thread at any moment: a recorded run keeps what the scripts saw.
    return engine::record::readingFlag(engine::record::Kind::SocketConnected, mSocket && mSocket->isConnected());
}

void OrnNetwork::reConnectServer() {
    if (isConnected()) disconnectServer();
    mIsConnectOK = false;
    // When connectSent() returns true, no live connection is opened.
    if (!network_tape::connectSent(mIP, mPort)) mSocket->connection(mIP, mPort);
}

// Leaves a fresh, unconnected socket behind, so mSocket is not null and connectServer() can follow
// directly.
void OrnNetwork::disconnectServer() { replaceSocket(); }

void OrnNetwork::closeNet() { replaceSocket(); }

void OrnNetwork::closeNagle() {
    mUseNagle = false;
    if (mSocket) mSocket->mUseNagle = false;
}

void OrnNetwork::messageUseIntSize() { OrnNetwork_Socket::MessageLenthTypeLen = 4; }

void OrnNetwork::send(std::span<const uint8_t> msg) {
    if (!isConnected()) {
        if (!mUnconnectedSendLogged)
            OrnLog::LogWarning("send: not connected to the server; messages are dropped until a connection is made",
                               kNet);
        mUnconnectedSendLogged = true;
        return;
    }
    // The prefix counts the check id but not itself: a 100-byte message with a check id announces
    // 102.
    const size_t body = msg.size() + (mUseRandomHead ? kCheckIdLength : 0);
    const bool shortPrefix = OrnNetwork_Socket::MessageLenthTypeLen == 2;
    if (shortPrefix && body > kMaxShortPrefix)
        throw std::runtime_error("send: a " + std::to_string(msg.size()) + "-byte message" +
                                 (mUseRandomHead ? " with its check id" : "") +
                                 " does not fit the 2-byte length prefix (at most " +
                                 std::to_string(kMaxShortPrefix - (mUseRandomHead ? kCheckIdLength : 0)) + " bytes)");
    // Drawn after the size check, so a refused message uses up no id, and before the tape call, so
    // the generator also advances when the tape takes the message.
    const std::optional<uint16_t> checkId = mUseRandomHead ? std::optional(NextCheckID()) : std::nullopt;
    if (network_tape::messageSent(msg, checkId)) return;
    if (shortPrefix)
        mSocket->write(static_cast<uint16_t>(body));
    else
        mSocket->write(static_cast<int32_t>(body));
    if (checkId) mSocket->write(*checkId);
    mSocket->write(msg, static_cast<int32_t>(msg.size()));
    mSocket->needSend();
}

void OrnNetwork::sBindMessage(uint16_t msgType, DecodeDelegate create) {
    if (!create) {
        OrnLog::LogError("创建函数不能为空!!", kNet);
        return;
    }
    // The first registration for an id stays; a later one is logged and ignored.
    if (mDecodeFunctionMap.contains(msgType)) {
        OrnLog::LogError("id为: " + std::to_string(msgType) + " 不能重复添加!!!!!", kNet);
        return;
    }
    if (OrnConfig::isDebug) OrnLog::Log("添加消息处理: " + std::to_string(msgType), kNet);
    mDecodeFunctionMap.emplace(msgType, std::move(create));
}

void OrnNetwork::onReceivedFromServer(std::span<const uint8_t> body) {
    // A body without its zip flag throws here; the socket logs it and drops that frame.
    mStaged->add(body);
}

void OrnNetwork::publishReceived() {
    if (mStaged->empty()) return;
    BatchPtr next;
    {
        std::lock_guard lock(mQueueLock);
        // Counted before the move, which leaves mStaged null.
        mQueued += mStaged->size();
        mMsgQueue.push_back(std::move(mStaged));
        if (!mSpareBatches.empty()) {
            next = std::move(mSpareBatches.back());
            mSpareBatches.pop_back();
        }
    }
    // Any allocation happens outside the lock. mStaged must be non-null again on return, since
    // onReceivedFromServer() uses it unchecked.
    mStaged = next ? std::move(next) : std::make_unique<OrnReceivedBatch>();
}

std::string OrnNetwork::errorMessage() const {
    std::lock_guard lock(mQueueLock);
    return mErrorMsg;
}

void OrnNetwork::setErrorMessage(const std::string& text) {
    std::lock_guard lock(mQueueLock);
    mErrorMsg = text;
}

size_t OrnNetwork::queuedMessages() const { return mQueued; }

void OrnNetwork::deliverQueued() {
    // A script that runs a frame pass from "OnNetworkReceived" finds delivery under way.
    if (mInDelivery) return;
    if (auto replayed = network_tape::replayedDelivery()) {
        deliver(replayed->size(), [&](size_t i) {
            const std::string& m = (*replayed)[i];
            return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(m.data()), m.size());
        });
        return;
    }
    if (mQueued == 0) return;
    // Taken out under the lock and delivered outside it: a script that disconnects from
    // "OnNetworkReceived" waits for the I/O thread, which may be waiting for this lock.
    {
        std::lock_guard lock(mQueueLock);
        // mDelivering is empty here, because the previous delivery cleared it and mInDelivery
        // keeps out a nested one.
        mDelivering.swap(mMsgQueue);
        mQueued = 0;
    }
    // The script gets each message as a byte string of its own, so the batches' buffers can
    // be reused as soon as they are delivered. All of them go as one delivery: a replay
    // gives back one a frame.
    std::vector<size_t> ends;  // the running count at the end of each batch
    ends.reserve(mDelivering.size());
    size_t count = 0;
    for (const BatchPtr& batch : mDelivering) ends.push_back(count += batch->size());
    deliver(count, [this, &ends](size_t i) {
        // Finds the first batch whose running count exceeds i. With batches of 3 and 2 messages,
        // ends is 3, 5: i = 2 is message 2 of the first batch, and i = 3 is message 0 of the
        // second.
        const size_t b = static_cast<size_t>(std::ranges::upper_bound(ends, i) - ends.begin());
        return mDelivering[b]->bytes(i - (b == 0 ? 0 : ends[b - 1]));
    });
    // Emptied before they become spares, as publishReceived() stages a spare without clearing it.
    for (const BatchPtr& batch : mDelivering) batch->clear();
    {
        std::lock_guard lock(mQueueLock);
        for (BatchPtr& batch : mDelivering)
            if (mSpareBatches.size() < kMaxSpareBatches) mSpareBatches.push_back(std::move(batch));
    }
    // Also frees the batches that exceeded the spare limit, outside the lock.
    mDelivering.clear();
}

void OrnNetwork::deliver(size_t count, const OrnBytesFunction::BytesAt& bytesAt) {
    network_tape::noteDelivery(count, bytesAt);
    mInDelivery = true;
    mSocketReceivedFunction.callEach(count, bytesAt, [](const std::exception& e) { engine::Log::error(e.what()); });
    mInDelivery = false;
}

bool OrnNetwork::reported(network_tape::Report report, std::atomic<bool>& flag) {
    // Reads and clears in one step, so an event raised meanwhile is kept for the next frame.
    const bool real = flag.exchange(false);
    std::string error = real ? errorMessage() : std::string();
    if (!network_tape::reported(report, real, error)) return false;
    // In a replay the text comes from the tape, and scripts read it through mErrorMsg.
    if (network_tape::replaying()) setErrorMessage(error);
    return true;
}

void OrnNetwork::learnReceivedFunction() {
    auto scripts = std::dynamic_pointer_cast<OrnScripts>(OrnObject::sGetObject(OrnConfig_Module::MODULE_SCTIPT));
    if (!mSocketReceivedFunction.bind(scripts ? scripts->getGlobalFunction(kReceivedFunction) : nullptr))
        OrnLog::LogWarning(std::string("no script function ") + kReceivedFunction + ": received messages are dropped",
                           kNet);
    // Set even if the function was not found, so queued messages are then taken out and dropped
    // instead of piling up.
    mReceiverLearned = true;
}

void OrnNetwork::onUpdate(float dtTime, float unscaleDtTime) {
    // Messages already queued go out before this frame's reports, so scripts see them ahead of
    // onConnectLost.
    if (mReceiverLearned) deliverQueued();
    using network_tape::Report;
    if (reported(Report::ConnectError, mIsError)) mScriptSlot.callSelf(kOnConnectError);
    if (reported(Report::ConnectOK, mIsConnectOK)) {
        // Remembered now, because learnReceivedFunction() sets mReceiverLearned.
        const bool first = !mReceiverLearned;
        mUnconnectedSendLogged = false;
        learnReceivedFunction();
        mScriptSlot.callSelf(kOnConnectOK);
        // Messages that came before the first report are delivered after it, not lost.
        if (first) deliverQueued();
    }
    if (reported(Report::ConnectLost, mIsConnectLost)) mScriptSlot.callSelf(kOnConnectLost);
}

void OrnNetwork::onReset() {
    OrnModule::onReset();
    disconnectServer();
}

void OrnNetwork::onUnregister() {
    OrnModule::onUnregister();
    closeNet();
    if (OrnConfig::isDebugNetWork) OrnLog::Log("网络层退出!", kNet);
}

}  // namespace orn
