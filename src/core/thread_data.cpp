#include "core/thread_data.h"

#include <algorithm>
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

std::chrono::milliseconds OrnThreadData::sStopWait{5000};

void OrnThreadData::Run::finish() {
    std::lock_guard lock(mutex);
    finished.store(true, std::memory_order_release);
    ended.notify_all();
}

bool OrnThreadData::Run::waitFor(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    return ended.wait_for(lock, wait, [&] { return finished.load(std::memory_order_acquire); });
}

bool OrnThreadData::Run::holdsPlainValuesOnly() const {
    return std::all_of(args.begin() + (args.empty() ? 0 : 1), args.end(),
                       [](const Value& v) { return v.isNil() || v.isBool() || v.isNumber() || v.isString(); });
}

void OrnThreadData::stop() {
    cancel();
    join();
}

void OrnThreadData::stopWithin(std::chrono::milliseconds wait) {
    if (!finished()) cancel();
    if (!mThread.joinable() || mRun->waitFor(wait)) return join();
    const std::string job = thread().value_or("?");
    if (!mRun->holdsPlainValuesOnly()) {
        logThreadError("job " + job + " ignores the stop and holds host values: waiting for it");
        return join();
    }
    logThreadError("job " + job + " ignores the stop: detached");
    // The worker still writes this entry and reads its run: both stay alive for the rest of
    // the process, reachable, so nothing is released under it. Without its run the entry
    // counts as finished.
    static auto* detached = new std::vector<std::pair<ThreadDataPtr, std::shared_ptr<Run>>>;
    detached->emplace_back(shared_from_this(), std::move(mRun));
    mThread.detach();
}

void OrnThreadData::join() {
    if (mThread.joinable()) {
        // The worker can hold the last reference to the entry (through what its work keeps);
        // it is ending then.
        if (mThread.get_id() == std::this_thread::get_id()) return mThread.detach();
        mThread.join();
    }
    mRun.reset();  // here, on the main thread, the run's values are released
}

void OrnThreadData::start() {
    stop();
    mCancel.store(false, std::memory_order_relaxed);
    isDone.store(false, std::memory_order_relaxed);
    isFailed.store(false, std::memory_order_relaxed);
    process.store(0.0f, std::memory_order_relaxed);

    // The run's copies stay the same while the main thread replaces the fields. The entry in
    // front is not owned (the entry waits for the worker before it goes).
    auto run = std::make_shared<Run>();
    if (callFunction) run->work = callFunction->doneDelegate;
    run->args.reserve(mParams.size() + 1);
    run->args.emplace_back(std::shared_ptr<OrnThreadData>(std::shared_ptr<void>(), this));
    run->args.insert(run->args.end(), mParams.begin(), mParams.end());
    mRun = run;
    auto body = [this, run = run.get()] {
        try {
            if (run->work) run->work(run->args);
        } catch (const std::exception& e) {
            logThreadError(e.what());
            isFailed.store(true, std::memory_order_relaxed);
        } catch (...) {
            logThreadError("unknown exception");
            isFailed.store(true, std::memory_order_relaxed);
        }
        // Finished first: a job that reads as done is always one the module reports.
        run->finish();
        isDone.store(true, std::memory_order_release);
    };
    try {
        mThread = sSpawn(std::move(body));
    } catch (const std::exception& e) {
        logThreadError(e.what());
        isFailed.store(true, std::memory_order_relaxed);
        run->finish();
        isDone.store(true, std::memory_order_release);
    }
}

void OrnThreadData::quit() {
    stopWithin(sStopWait);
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
