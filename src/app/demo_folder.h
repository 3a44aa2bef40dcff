#pragma once
// The bundled demo as a persistent data folder: its scripts written scrambled, as loose
// script files, into a private temporary folder made for this run and removed after it.

#include <string>

namespace orn::app {

class DemoFolder {
public:
    // Makes the folder and writes the demo; path() is empty, with `error` set, on failure.
    explicit DemoFolder(std::string& error);
    ~DemoFolder();
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

}  // namespace orn::app
