#include "core/thread_data.h"

#include <exception>
#include <sstream>

#include "core/log.h"

namespace orn {

namespace {
void logThreadError(std::string_view text) {
    OrnLog::LogError("OrnThread error : " + std::string(text), OrnLog::LogType::Other);
}
}  // namespace

OrnThreadData::Spawn OrnThreadData::sSpawn = [](std::function<void()> body) { return std::thread(std::move(body)); };

OrnThreadData::OrnThreadData(std::shared_ptr<OrnThreadFunction> call, std::shared_ptr<OrnThreadDoneFunction> done,
                             Values p)
    : doneFunction(std::move(done)), callFunction(std::move(call)), mParams(std::move(p)) {}

OrnThreadData::~OrnThreadData() { stop(); }

void OrnThreadData::stop() {
    cancel();
    join();
}

void OrnThreadData::join() {
    if (!mThread.joinable()) return;
    // The worker can hold the last reference through its own parameters; it is ending then.
    if (mThread.get_id() == std::this_thread::get_id())
        mThread.detach();
    else
        mThread.join();
}

void OrnThreadData::start() {
    stop();
    mCancel.store(false, std::memory_order_relaxed);
    isDone.store(false, std::memory_order_relaxed);
    isFailed.store(false, std::memory_order_relaxed);
    process.store(0.0f, std::memory_order_relaxed);

    // The worker gets its own copies: the main thread may replace the fields meanwhile. The
    // entry in front is not owned (the entry waits for the worker before it goes).
    OrnThreadVoidDelegate work = callFunction ? callFunction->doneDelegate : nullptr;
    Values args;
    args.reserve(mParams.size() + 1);
    args.emplace_back(std::shared_ptr<OrnThreadData>(std::shared_ptr<void>(), this));
    args.insert(args.end(), mParams.begin(), mParams.end());
    auto body = [this, work = std::move(work), args = std::move(args)] {
        try {
            if (work) work(args);
        } catch (const std::exception& e) {
            logThreadError(e.what());
            isFailed.store(true, std::memory_order_relaxed);
        } catch (...) {
            logThreadError("unknown exception");
            isFailed.store(true, std::memory_order_relaxed);
        }
        isDone.store(true, std::memory_order_release);
    };
    try {
        mThread = sSpawn(std::move(body));
    } catch (const std::exception& e) {
        logThreadError(e.what());
        isFailed.store(true, std::memory_order_relaxed);
        isDone.store(true, std::memory_order_release);
    }
}

void OrnThreadData::quit() {
    if (!isDone.load(std::memory_order_acquire)) cancel();
    join();
    auto done = std::move(doneFunction);
    doneFunction.reset();
    callFunction.reset();
    if (done) done->call();
}

std::optional<std::string> OrnThreadData::thread() const {
    if (!mThread.joinable()) return std::nullopt;
    std::ostringstream id;
    id << mThread.get_id();
    return id.str();
}

Values OrnThreadData::paramsData() {
    Values p;
    p.reserve(mParams.size() + 1);
    p.emplace_back(shared_from_this());
    p.insert(p.end(), mParams.begin(), mParams.end());
    return p;
}

void OrnThreadData::setParamsData(const Values& p) { mParams.assign(p.begin() + (p.empty() ? 0 : 1), p.end()); }

}  // namespace orn
