/*
 * Fills the host's folder strings from the engine's settings, except that in the editor the
 * persistent folder is read from a file.
 */
#include "core/path.h"

#include <fstream>
#include <sstream>

#include "core/log.h"
#include "core/platform.h"
#include "engine/application.h"

namespace orn {

std::string OrnPath::settingSavePath = engine::Application::settings().dataPath + "/../FrameworkProjectDataDir";

void OrnPath::init() {
    const auto& app = engine::Application::settings();
    streamingAssetsPath = app.streamingAssetsPath;
    dataPath = app.dataPath;
    if (!OrnPlatform::isEditorMode) {
        persistentDataPath = app.persistentDataPath;
        return;
    }
    // In the editor the project's persistent folder is named by a file beside the project.
    std::ifstream in(settingSavePath);
    std::stringstream text;
    text << in.rdbuf();
    persistentDataPath = text.str();
    // Line ends left in would become part of the folder name: "save\r\n" is cut to "save". A file
    // that can't be opened gives an empty path.
    while (!persistentDataPath.empty() && (persistentDataPath.back() == '\n' || persistentDataPath.back() == '\r'))
        persistentDataPath.pop_back();
    OrnLog::Log("项目目录: " + persistentDataPath, OrnLog::LogType::Game);
}

}  // namespace orn
