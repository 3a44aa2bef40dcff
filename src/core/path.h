#pragma once
// The host's folders, filled from the engine by init().

#include <string>

namespace orn {

struct OrnPath {
    // The engine's data path + "/../FrameworkProjectDataDir": the editor-only file naming
    // the project's persistent folder.
    static std::string settingSavePath;
    static inline std::string persistentDataPath;
    static inline std::string streamingAssetsPath;
    static inline std::string dataPath;

    static void init();
};

}  // namespace orn
