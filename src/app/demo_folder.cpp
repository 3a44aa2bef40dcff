#include "app/demo_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/embedded_files.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"

namespace orn::app {

namespace fs = std::filesystem;

std::string prepareDemoFolder(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("orn-demo-" + std::to_string(getuid()));
    std::error_code ec;
    fs::remove_all(root / OrnScripts::SCRIPT_DIRNAME, ec);  // last run's scripts, ours to replace
    for (const auto& file : embeddedDemoFiles()) {
        std::string rel = file.path;
        bool script = rel.ends_with(".lua");
        fs::path target = script ? root / OrnScripts::SCRIPT_DIRNAME / rel : root / rel;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        auto bytes = script ? OrnUtils::coderImpl({file.data, file.size}, true)
                            : std::vector<uint8_t>(file.data, file.data + file.size);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            error = "cannot write the demo to " + target.string();
            return {};
        }
    }
    return root.string();
}

}  // namespace orn::app
