/*
 * Gives a running test a scratch folder on disk, with helpers that fill and inspect it. Tests take
 * paths from at(), write input with writeFile, and check results through readFile and filesBelow.
 */
#pragma once
// A fresh folder per test under the system's temporary folder, removed afterwards.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace orn::test {

class TempFolder {
public:
    TempFolder() {
        // Build this only while a test runs: outside one, current_test_info() is null.
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would nest folders: "P/Suite"
        // becomes "P_Suite".
        for (char& c : name)
            if (c == '/') c = '_';
        mPath = std::filesystem::temp_directory_path() / ("orn-" + std::to_string(getpid()) + "-" + name);
        // Leftovers under the same name must go first, or they would show up in filesBelow.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }

    std::string at(const std::string& rel) const { return (mPath / rel).generic_string(); }
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

inline std::string randomBytes(size_t n, unsigned seed = 7) {
    // The same n and seed give the same bytes on each run.
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so a readFile right after it sees
    // the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below `dir`, relative, sorted (no folders); none when it does not exist.
inline std::vector<std::string> filesBelow(const std::string& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir)) return names;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (!e.is_directory()) names.push_back(std::filesystem::relative(e.path(), dir).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orn::test
