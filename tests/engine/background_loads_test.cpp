// Background loads share a few worker threads: a thousand started in one frame queue up
// instead of starting a thousand threads, and all of them end.

#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "bundle_test_folder.h"
#include "engine/background_pool.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

std::size_t threadsOfThisProcess() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) count += entry.exists();
    return count;
}

class BackgroundLoadsTest : public EngineTest {
protected:
    BundleTestFolder folder;
};

TEST_F(BackgroundLoadsTest, AThousandLoadsInOneFrameQueueOnAFewThreads) {
    // A pipe: opening it for reading waits for a writer, so every started load stays busy
    // until the test lets it go.
    const std::string pipe = (folder.path / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // One load first, so threads that start with the first load of the process (the
    // runtime's own, under sanitizers) are counted before.
    auto first = AssetBundle::loadFromFileAsync((folder.path / "missing").string());
    while (!first->isDone()) std::this_thread::yield();
    const std::size_t before = threadsOfThisProcess();
    std::vector<std::shared_ptr<AssetBundleCreateRequest>> requests;
    for (int i = 0; i < 1000; ++i) requests.push_back(AssetBundle::loadFromFileAsync(pipe));
    EXPECT_LE(threadsOfThisProcess(), before + BackgroundPool::workerCount);

    // Writers come and go until every load has seen the pipe and refused it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t done = 0;
    while (done < requests.size() && std::chrono::steady_clock::now() < limit) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        done = 0;
        for (const auto& request : requests) done += request->isDone();
    }
    ASSERT_EQ(done, requests.size());
    for (const auto& request : requests) EXPECT_EQ(request->assetBundle(), nullptr);
    EXPECT_THAT(errors().back(), ::testing::HasSubstr("not a regular file"));
}

}  // namespace
}  // namespace orn::engine::testing
