#pragma once
// A booted host on the stand-in Java side, with simulated real time (the device clock
// follows the frames) and a fresh stand-in and platform state for every test.

#include "engine/time.h"
#include "platform/java_stand_in.h"
#include "platform/platform_seams.h"
#include "platform/tools.h"
#include "script/host_fixture.h"

namespace orn::test {

class PlatformFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        standIn().reset();
        platform::Tools::deviceId.reset();
        platform::JavaSide::install(nullptr);
        engine::Time::setSimulatedRealtime(true);
    }
    void TearDown() override {
        HostFixture::TearDown();
        standIn().reset();
    }
    static platform::JavaStandIn& standIn() { return *platform::JavaStandIn::shared(); }
    static void answer(const std::string& cls, const std::string& method, platform::JavaResult value) {
        standIn().setAnswer(cls, method, {std::move(value), "", false});
    }
    // Boots on a Main.lua that defines `source` at the top level (and an empty Main).
    bool bootWith(const std::string& source, OrnPlatform::PlatformName p = OrnPlatform::PlatformName::Android) {
        writeLoose("Main.lua", source + "\nfunction Main() end\n");
        return boot(p);
    }
};

}  // namespace orn::test
