/*
 * Gives a test a temporary directory to write bundle files into.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace orn::engine::testing {

// A private folder for the bundle files of one test, removed afterwards.
class BundleTestFolder {
public:
    BundleTestFolder() : path(std::filesystem::temp_directory_path() / ("orn-bundles-" + std::to_string(::getpid()))) {
        // The process id keeps concurrent test processes apart, but ids recur, so leftovers are
        // cleared first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~BundleTestFolder() { std::filesystem::remove_all(path); }

    std::string store(const std::vector<uint8_t>& bytes, const std::string& name) const {
        const std::string file = (path / name).string();
        // The temporary stream closes when this statement ends, so the file is complete before its
        // path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }

    std::filesystem::path path;
};

}  // namespace orn::engine::testing
