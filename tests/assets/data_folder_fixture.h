/*
 * Points the global OrnPath::persistentDataPath at a temporary folder named after the process id
 * in SetUp and puts the old value back in TearDown. A derived fixture that overrides either one
 * has to call the base version too.
 */
#pragma once
// A private persistent data folder for the test, removed afterwards.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "../core/log_capture.h"
#include "core/path.h"

namespace orn::test {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("orn-data-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        saved = OrnPath::persistentDataPath;
        OrnPath::persistentDataPath = folder.string();
    }
    void TearDown() override {
        OrnPath::persistentDataPath = saved;
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::string saved;
    LogCapture log;
};

}  // namespace orn::test
