#pragma once
// Archives made at test time by the standard tools (zip, tar, bsdtar) and, for entries
// those refuse to write (traversal, absolute names, links), by Python's zipfile and tarfile.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace orn::test {

// Runs a shell command in `dir`; true when it exited 0.
inline bool shell(const std::string& dir, const std::string& command) {
    return std::system(("cd '" + dir + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a Python program (given as text) in `dir`.
inline bool python(const std::string& dir, const std::string& program) {
    const std::string script = dir + "/make_archives.py";
    std::ofstream(script) << program;
    return shell(dir, "python3 make_archives.py");
}

// Whether an unpacking left its staging folder (".orn-unpack-...") anywhere below `dir`.
inline bool stagingLeft(const std::string& dir) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().starts_with(".orn-unpack-")) return true;
    return false;
}

}  // namespace orn::test
