// The tool functions that keep the game's own files in the persistent data folder.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "ui/ui_tools.h"

namespace orn::ui {

namespace {

namespace fs = std::filesystem;

// The file's place in the persistent data folder, or none when the name could lead elsewhere.
std::optional<fs::path> storedFile(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != name.npos)
        return std::nullopt;
    return fs::path(engine::Application::settings().persistentDataPath) / std::string(name);
}

}  // namespace

bool UITools::Save(std::string_view fileName, std::string_view bytes) {
    const auto path = storedFile(fileName);
    std::string fault = "not a plain file name";
    if (path && engine::writeAtomically(*path, bytes, fault)) return true;
    engine::Log::error(fmt::format("UITools.Save '{}': {}", fileName, fault));
    return false;
}

std::optional<std::string> UITools::Load(std::string_view fileName) {
    const auto path = storedFile(fileName);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace orn::ui
