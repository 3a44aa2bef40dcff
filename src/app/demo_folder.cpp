/*
 * Unpacks the embedded demo files into a fresh temporary folder and deletes that folder again with
 * the object. The constructor does all the writing and reports trouble through its error argument,
 * so a caller must look at that before using the folder.
 */
#include "app/demo_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "app/embedded_files.h"
#include "core/directory.h"
#include "core/file.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"

namespace orn::app {

namespace fs = std::filesystem;

DemoFolder::DemoFolder(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "orn-demo-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer with its own terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {  // private (0700) and new: nothing of anyone else's is touched
        error = "cannot make a temporary folder for the demo under " + pattern;
        return;
    }
    const fs::path root = name.data();
    // Set before the first write, so that the destructor also removes a partly written folder.
    mPath = root.string();
    for (const auto& file : embeddedDemoFiles()) {
        const std::string rel = file.path;
        const bool script = rel.ends_with(".lua");
        const fs::path target = script ? root / OrnScripts::SCRIPT_DIRNAME / rel : root / rel;
        const auto bytes = script ? OrnUtils::coderImpl({file.data, file.size}, true)
                                  : std::vector<uint8_t>(file.data, file.data + file.size);
        try {
            OrnDirectory::create(target.generic_string(), false);
            OrnFile::writeAllBytes(target.generic_string(), bytes);
        } catch (const std::exception& e) {
            error = "cannot write the demo to " + target.string() + ": " + e.what();
            return;
        }
    }
}

DemoFolder::~DemoFolder() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    if (!mPath.empty()) fs::remove_all(mPath, ec);
}

}  // namespace orn::app
